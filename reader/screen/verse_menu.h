#pragma once

#include "reader/screen/popup_menu.h"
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
    static QString reciteName() { return QStringLiteral("التلاوة من هنا"); }
    static QString rangeStartName() { return tr("بداية المقطع"); }
    static QString rangeEndName() { return tr("نهاية المقطع"); }
    static QString copyName() { return QStringLiteral("نسخ الآية"); }
    static QString copyStandardName() { return QStringLiteral("نسخ الآية بالرسم الإملائي"); }
    static QString bookmarkName() { return QStringLiteral("إضافة علامة"); }
    static QString factsName() { return QStringLiteral("معلومات الآية"); }

    VerseMenu(IndexedVerse verse, bool recitable, QWidget *parent = nullptr);

private:
    IndexedVerse _verse;
};

// The verse's facts in one line: chapter and verse, page, part, and a sajda when it has one.
QString verseFacts(const IndexedVerse &verse);

} // namespace lumara
