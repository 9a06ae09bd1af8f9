/*
 * Reads one reading's verses, chapter names, opening formula and font from the source folder, and
 * refuses verses whose place on the pages is impossible. loadReadingSource finds the columns by
 * header name, then turns each row into a checked record and picks up the names and the formula on
 * the way, so it can judge completeness only after the last row. verseWords is applied later, by
 * the code that uses the records, which is why the stored text keeps its double spaces.
 */
#include "tools/typeset/reading_source.h"

#include "tools/typeset/csv_reader.h"
#include "tools/typeset/typeset_error.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>

namespace lumara::typeset {

namespace {

constexpr int kChapterCount = 114;
constexpr int kPageCount = 604;
constexpr int kLinesPerPage = 15;

QString howToGetData()
{
    return QStringLiteral("set LUMARA_MUSHAF_SOURCE to the folder holding the King Fahd Complex's published "
                          "Unicode mushaf text and fonts (one CSV and one TTF per reading: hafs, warsh, qalon, "
                          "shubah, douri)");
}

// Tells a missing file from an unreadable one, since the hint on where to get the data helps only
// with the first.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        throw TypesetError(QStringLiteral("missing %1: %2").arg(path, howToGetData()));
    if (!file.open(QIODevice::ReadOnly))
        throw TypesetError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

// Blanks around the number are tolerated, but the error quotes the text as it stood.
int toInt(const QString &text, const QString &what, const QString &path, int row)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw TypesetError(QStringLiteral("%1 row %2: %3 is not a number: \"%4\"").arg(path).arg(row).arg(what, text));
    return value;
}

} // namespace

const QStringList &readingIds()
{
    static const QStringList ids {QStringLiteral("hafs"), QStringLiteral("warsh"), QStringLiteral("qalon"),
                                  QStringLiteral("shubah"), QStringLiteral("douri")};
    return ids;
}

QString readingTextPath(const QString &sourceDir, const QString &id)
{
    return QDir(sourceDir).filePath(id + QStringLiteral(".csv"));
}

QString readingFontPath(const QString &sourceDir, const QString &id)
{
    return QDir(sourceDir).filePath(id + QStringLiteral(".ttf"));
}

QStringList verseWords(const QString &text)
{
    QStringList words;
    // Splitting keeps empty parts: "a b  c" gives a, b, an empty word and c. A no-break space is
    // not a split point.
    for (const QString &token : text.trimmed().split(u' ')) {
        const bool hasLetter = std::any_of(token.begin(), token.end(), [](QChar c) { return c.isLetter(); });
        // In "a b 7" the 7 joins b behind a no-break space. A letterless token that comes first,
        // or right after a page-break mark, has no word to join and stands alone.
        if (!token.isEmpty() && !hasLetter && !words.isEmpty() && !words.last().isEmpty())
            words.last() += QChar(0x00A0) + token;
        else
            words << token;
    }
    return words;
}

ReadingSource loadReadingSource(const QString &sourceDir, const QString &id)
{
    if (!QDir(sourceDir).exists())
        throw TypesetError(QStringLiteral("missing folder %1: %2").arg(sourceDir, howToGetData()));
    const QString textPath = readingTextPath(sourceDir, id);
    const QString fontPath = readingFontPath(sourceDir, id);

    ReadingSource source;
    source.id = id;
    source.font = readFile(fontPath);
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(readFile(textPath)));
    if (rows.isEmpty())
        throw TypesetError(QStringLiteral("%1 is empty").arg(textPath));

    const QStringList header = rows.first();
    QHash<QString, qsizetype> column;
    // A header name that occurs twice keeps its last column.
    for (qsizetype i = 0; i < header.size(); ++i)
        column.insert(header.at(i).trimmed(), i);
    const auto columnOf = [&](std::initializer_list<const char *> names) {
        // The first name found wins, so the order of the names is their priority; the error
        // mentions just the first.
        for (const char *name : names) {
            if (column.contains(QLatin1String(name)))
                return column.value(QLatin1String(name));
        }
        throw TypesetError(QStringLiteral("%1: no column %2").arg(textPath, QLatin1String(*names.begin())));
    };
    const qsizetype chapterColumn = columnOf({"sura_no", "sora"});
    const qsizetype nameColumn = columnOf({"sura_name_ar", "sora_name_ar"});
    const qsizetype pageColumn = columnOf({"page"});
    const qsizetype startColumn = columnOf({"line_start"});
    const qsizetype endColumn = columnOf({"line_end"});
    const qsizetype verseColumn = columnOf({"aya_no"});
    const qsizetype textColumn = columnOf({"aya_text"});
    // One check against the highest column covers the row.at() calls below.
    const qsizetype needed =
        std::max({chapterColumn, nameColumn, pageColumn, startColumn, endColumn, verseColumn, textColumn}) + 1;

    source.chapterNames.resize(kChapterCount);
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        const int rowNumber = int(r) + 1;
        if (row.size() < needed)
            throw TypesetError(QStringLiteral("%1 row %2: too few fields").arg(textPath).arg(rowNumber));
        VerseRecord verse;
        verse.chapter = toInt(row.at(chapterColumn), QStringLiteral("chapter"), textPath, rowNumber);
        verse.verse = toInt(row.at(verseColumn), QStringLiteral("verse"), textPath, rowNumber);
        // A page field of "5-6" gives 5 and 6; a plain "5" has one part, which serves as both.
        const QStringList pages = row.at(pageColumn).split(u'-');
        verse.firstPage = toInt(pages.first(), QStringLiteral("page"), textPath, rowNumber);
        verse.lastPage = toInt(pages.last(), QStringLiteral("page"), textPath, rowNumber);
        verse.lineStart = toInt(row.at(startColumn), QStringLiteral("line_start"), textPath, rowNumber);
        verse.lineEnd = toInt(row.at(endColumn), QStringLiteral("line_end"), textPath, rowNumber);
        verse.text = row.at(textColumn).trimmed();
        const bool valid = verse.chapter >= 1 && verse.chapter <= kChapterCount && verse.verse >= 1
            && verse.firstPage >= 1 && verse.lastPage <= kPageCount
            && (verse.lastPage == verse.firstPage || verse.lastPage == verse.firstPage + 1) && verse.lineStart >= 1
            && verse.lineStart <= kLinesPerPage && verse.lineEnd >= 1 && verse.lineEnd <= kLinesPerPage
            && (verse.lastPage != verse.firstPage || verse.lineStart <= verse.lineEnd) && !verse.text.isEmpty();
        if (!valid)
            throw TypesetError(QStringLiteral("%1 row %2: chapter %3 verse %4 has an impossible place")
                                   .arg(textPath)
                                   .arg(rowNumber)
                                   .arg(verse.chapter)
                                   .arg(verse.verse));
        // The break position comes from the empty word a double space yields; without it the words
        // could not be shared out between the two pages.
        if (verse.lastPage != verse.firstPage && !verse.text.contains(QStringLiteral("  ")))
            throw TypesetError(QStringLiteral("%1: chapter %2 verse %3 runs over a page break "
                                              "but has no double space marking where")
                                   .arg(textPath)
                                   .arg(verse.chapter)
                                   .arg(verse.verse));
        // The first non-empty name in a chapter's rows is kept.
        QString &name = source.chapterNames[verse.chapter - 1];
        if (name.isEmpty())
            name = row.at(nameColumn).trimmed();
        if (verse.chapter == 27 && verse.verse == 30) {
            // Takes the last four words before the verse-end mark: of eight words, mid(4) keeps
            // the fifth to the eighth. The max keeps the start index from going negative when
            // there are fewer than four.
            const QString beforeMark = verse.text.left(verse.text.lastIndexOf(QChar(0x00A0)));
            const QStringList words = beforeMark.split(u' ', Qt::SkipEmptyParts);
            source.basmala = words.mid(std::max<qsizetype>(0, words.size() - 4)).join(u' ');
        }
        source.verses << verse;
    }
    // Names start out empty, so one still empty here shows that no row gave the chapter a name.
    for (int c = 0; c < kChapterCount; ++c) {
        if (source.chapterNames.at(c).isEmpty())
            throw TypesetError(QStringLiteral("%1: chapter %2 has no verses").arg(textPath).arg(c + 1));
    }
    if (source.basmala.isEmpty())
        throw TypesetError(QStringLiteral("%1: chapter 27 verse 30 is missing").arg(textPath));
    return source;
}

} // namespace lumara::typeset
