#include "reader/screen/verse_menu.h"

#include "reader/screen/menu_marks.h"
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

VerseMenu::VerseMenu(IndexedVerse verse, bool recitable, QWidget *parent)
    : PopupMenu(entryNames(verse, recitable), parent), _verse(std::move(verse))
{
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

QString verseFacts(const IndexedVerse &verse)
{
    QString facts = QStringLiteral("سورة %1، الآية %2 · الصفحة %3 · %4")
                        .arg(chapterTable()[std::size_t(verse.chapter - 1)].name.toString(),
                             arabicIndicNumber(verse.verse), arabicIndicNumber(verse.page), partOfPage(verse.page - 1));
    if (verse.words.join(u' ').contains(kSajdaMark))
        facts += QStringLiteral(" · فيها سجدة");
    return facts;
}

} // namespace lumara
