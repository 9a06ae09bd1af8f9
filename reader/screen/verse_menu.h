#pragma once

#include "reader/screen/popup_menu.h"
#include "reader/search/division_table.h"
#include "reader/search/search_index.h"

namespace lumara {

// The menu of one verse (a right click on it, or the Menu key or Shift+F10): recite from
// here and mark it as the start or the end of a range (reading حفص), copy the verse with its reference, copy it in the
// standard spelling (حفص and شعبة), add a bookmark, and the verse's facts. Copying puts plain text on the clipboard;
// the other entries are signals.
class VerseMenu : public PopupMenu {
    Q_OBJECT

signals:
    void reciteAsked();
    void rangeStartAsked();
    void rangeEndAsked();
    void bookmarkAsked();
    void factsAsked();

public:
    static QString reciteName() { return tr("التلاوة من هنا"); }
    static QString rangeStartName() { return tr("بداية المقطع"); }
    static QString rangeEndName() { return tr("نهاية المقطع"); }
    static QString copyName() { return tr("نسخ الآية"); }
    static QString copyStandardName() { return tr("نسخ الآية بالرسم الإملائي"); }
    static QString bookmarkName() { return tr("إضافة علامة"); }
    static QString factsName() { return tr("معلومات الآية"); }

    VerseMenu(IndexedVerse verse, bool recitable, QWidget *parent = nullptr);

private:
    IndexedVerse _verse;
};

// The verse's facts in one line: chapter and verse, page, part, hizb and its quarter or eighth
// (left out when the reading's table is missing: division.hizb 0), and a sajda when it has one.
QString verseFacts(const IndexedVerse &verse, const Division &division, DivisionKind kind);

} // namespace lumara
