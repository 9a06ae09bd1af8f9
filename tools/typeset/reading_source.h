#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace lumara::typeset {

// The five readings, in the order of the reader's reading table.
const QStringList &readingIds();

// One verse of a reading as the source text gives it.
struct VerseRecord {
    int chapter = 0;
    int verse = 0;
    int firstPage = 0; // page of line_start
    int lastPage = 0;  // page of line_end; differs from firstPage when the verse runs over
    int lineStart = 0; // 1..15 on firstPage
    int lineEnd = 0;   // 1..15 on lastPage
    QString text;      // words separated by spaces; ends with a no-break space and the verse-end mark
};

// The source of one reading: its verses in recitation order, chapter names and font.
struct ReadingSource {
    QString id;
    QList<VerseRecord> verses;
    QStringList chapterNames; // 114 Arabic names, index = chapter - 1
    QString basmala;          // the opening formula in this reading's own spelling
    QByteArray font;          // the reading's TrueType font, read where it stands
};

// Files a reading needs inside the source folder.
QString readingTextPath(const QString &sourceDir, const QString &id);
QString readingFontPath(const QString &sourceDir, const QString &id);

// Reads and validates one reading; throws TypesetError naming the missing or broken file.
ReadingSource loadReadingSource(const QString &sourceDir, const QString &id);

// Words of a verse text: split at ordinary spaces; a no-break space keeps the verse-end
// mark with the last word. A token without letters (a verse number or pause mark that the
// source sets off with an ordinary space) stays with the word before it, so that it never
// starts a line. A double space, which marks where a verse runs over a page break, yields
// an empty word that callers use as the break position.
QStringList verseWords(const QString &text);

} // namespace lumara::typeset
