/*
 * Chooses which entries a verse's menu offers, carries out the picked one, and composes the line
 * of facts about a verse. The two copy entries act on the clipboard here; the others leave as
 * signals. Entries are told apart by their translated names, so no two names may be equal.
 */
#include "reader/screen/verse_menu.h"

#include "reader/screen/interface_language.h"
#include "reader/screen/menu_marks.h"
#include "reader/screen/place_line.h"
#include "reader/search/verse_text.h"
#include "reader/state/mushaf_tables.h"

#include <QClipboard>
#include <QGuiApplication>

namespace lumara {

namespace {

constexpr QChar kSajdaMark = u'\u06E9';

QStringList entryNames(const IndexedVerse &verse, bool recitable)
{
    QStringList names;
    if (recitable)
        names << VerseMenu::reciteName() << VerseMenu::rangeStartName() << VerseMenu::rangeEndName();
    names << VerseMenu::copyName();
    if (!verse.standardWords.isEmpty())
        names << VerseMenu::copyStandardName();
    names << VerseMenu::bookmarkName() << VerseMenu::factsName();
    return names;
}

} // namespace

// The base class is initialised first, so entryNames reads the verse before it is moved into
// _verse.
VerseMenu::VerseMenu(IndexedVerse verse, bool recitable, QWidget *parent)
    : PopupMenu(entryNames(verse, recitable), parent), _verse(std::move(verse))
{
    // The menu deletes itself on closing, so it must be made with new, and a plain pointer to it
    // must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &PopupMenu::chosen, this, [this](const QString &name) {
        if (name == reciteName())
            emit reciteAsked();
        else if (name == rangeStartName())
            emit rangeStartAsked();
        else if (name == rangeEndName())
            emit rangeEndAsked();
        else if (name == copyName())
            QGuiApplication::clipboard()->setText(verseClipboardText(_verse));
        else if (name == copyStandardName())
            QGuiApplication::clipboard()->setText(verseStandardClipboardText(_verse));
        else if (name == bookmarkName())
            emit bookmarkAsked();
        else if (name == factsName())
            emit factsAsked();
    });
}

QString verseFacts(const IndexedVerse &verse, const Division &division, DivisionKind kind)
{
    // Chapters count from 1 and table rows from 0; a chapter of 0 would index far outside the
    // table.
    QStringList facts {
        VerseMenu::tr("سورة %1، الآية %2")
            .arg(chapterTable()[std::size_t(verse.chapter - 1)].name.toString(), interfaceNumber(verse.verse)),
        VerseMenu::tr("الصفحة %1").arg(interfaceNumber(verse.page))};
    // Without a division the part is found from the page instead, by its index from 0: page 604 is
    // asked for as 603.
    if (division.hizb > 0)
        facts << VerseMenu::tr("الجزء %1").arg(interfaceNumber(division.part)) << divisionText(division, kind);
    else
        facts << partOfPage(verse.page - 1);
    if (verse.words.join(u' ').contains(kSajdaMark))
        facts << VerseMenu::tr("فيها سجدة");
    return facts.join(QStringLiteral(" · "));
}

} // namespace lumara
