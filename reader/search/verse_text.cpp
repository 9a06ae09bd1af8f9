/*
 * Builds the text copied for a verse, in the mushaf's or the standard spelling, with one shared
 * function adding the brackets and the reference.
 */
#include "reader/search/verse_text.h"

#include "reader/state/mushaf_tables.h"

namespace lumara {

namespace {

QString arabicIndic(int number)
{
    QString text = QString::number(number);
    // Shifts each digit to its Arabic-Indic form: 255 becomes ٢٥٥.
    for (QChar &c : text)
        c = QChar(u'\u0660' + c.digitValue());
    return text;
}

QString withReference(const QString &text, const IndexedVerse &verse)
{
    // The chapter must be at least 1, as it indexes the table from 0.
    return QStringLiteral("﴿%1﴾ [%2: %3]")
        .arg(text, chapterTable()[std::size_t(verse.chapter - 1)].name.toString(), arabicIndic(verse.verse));
}

} // namespace

QString verseClipboardText(const IndexedVerse &verse)
{
    return withReference(verse.text(), verse);
}

QString verseStandardClipboardText(const IndexedVerse &verse)
{
    const QString standard = verse.standardText();
    return withReference(standard.isEmpty() ? verse.text() : standard, verse);
}

} // namespace lumara
