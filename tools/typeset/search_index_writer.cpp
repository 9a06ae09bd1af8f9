/*
 * Builds and writes the search index of one reading from its verses and its laid-out pages. The
 * boxes of the placed words are gathered by verse, in page, line and word order, and must be as
 * many as the words of the source text. For the readings that have one, the standard spelling is
 * read from the hafs text and its words are shared out among the page's words. The pages must come
 * in ascending order, because a verse takes its page from its first box.
 */
#include "tools/typeset/search_index_writer.h"

#include "reader/search/arabic_folding.h"
#include "tools/typeset/csv_reader.h"
#include "tools/typeset/typeset_error.h"

#include <QDir>
#include <QFile>
#include <QRectF>

#include <algorithm>

namespace lumara::typeset {

namespace {

constexpr QChar kNoBreakSpace = u'\u00A0';

// Packs a verse into one number, 2:255 becoming 2255. Keys stay distinct because no chapter comes
// near 1000 verses.
int verseKey(int chapter, int verse)
{
    return chapter * 1000 + verse;
}

// How alike two spellings are: the length of their longest common subsequence, folded.
int likeness(const QString &a, const QString &b)
{
    // Spaces go, so that two standard words can match what the page writes as one.
    const QString x = foldArabic(a).remove(u' ');
    const QString y = foldArabic(b).remove(u' ');
    // Two rows of the table are enough, as each depends only on the one before. Entry 0 stays 0
    // and stands for an empty prefix.
    std::vector<int> previous(std::size_t(y.size() + 1), 0);
    std::vector<int> current(previous.size(), 0);
    for (const QChar c : x) {
        for (qsizetype j = 0; j < y.size(); ++j)
            current[std::size_t(j + 1)] = c == y[j] ? previous[std::size_t(j)] + 1
                                                    : std::max(previous[std::size_t(j + 1)], current[std::size_t(j)]);
        // The finished row is now in previous, which is why the result is read from there.
        std::swap(previous, current);
    }
    return previous.back();
}

// The words of a verse as the page shows them, without the verse-end number.
QStringList mushafWords(const QString &text)
{
    QStringList words;
    for (const QString &word : verseWords(text)) {
        if (!word.isEmpty())
            words << word;
    }
    if (!words.isEmpty()) {
        QString &last = words.last();
        const qsizetype mark = last.lastIndexOf(kNoBreakSpace);
        const QString end = last.mid(mark + 1);
        // A pause mark behind a no-break space is no digit, so it stays with its word.
        if (mark > 0 && std::all_of(end.begin(), end.end(), [](QChar c) { return c.isDigit(); }))
            last.truncate(mark);
    }
    return words;
}

QRect wordBox(const LaidLine &line, const PlacedWord &word)
{
    InkBox ink = word.ink();
    // Without ink the advance gives the width; the zero heights do not matter, as only left and
    // right are read.
    if (ink.isEmpty())
        ink = {word.x, 0, word.x + word.advance(), 0};
    // Top and bottom follow the whole line band, not the ink, and toAlignedRect rounds outward:
    // 10.3 to 20.7 becomes 10 to 21.
    return QRectF(QPointF(line.pageX(ink.left), line.bandTop),
                  QPointF(line.pageX(ink.right), line.bandTop + line.bandHeight))
        .toAlignedRect();
}

} // namespace

StandardSpelling loadStandardSpelling(const QString &sourceDir)
{
    const QString path = readingTextPath(sourceDir, QStringLiteral("hafs"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TypesetError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(file.readAll()));
    const QStringList header = rows.isEmpty() ? QStringList() : rows.first();
    const qsizetype chapter = header.indexOf(QStringLiteral("sora"));
    const qsizetype verse = header.indexOf(QStringLiteral("aya_no"));
    const qsizetype text = header.indexOf(QStringLiteral("aya_text_emlaey"));
    if (chapter < 0 || verse < 0 || text < 0)
        throw TypesetError(QStringLiteral("%1: no columns sora, aya_no and aya_text_emlaey").arg(path));
    StandardSpelling spelling;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList &row = rows[r];
        if (row.size() <= std::max({chapter, verse, text}))
            throw TypesetError(QStringLiteral("%1 row %2: too few fields").arg(path).arg(r + 1));
        spelling.insert(verseKey(row[chapter].toInt(), row[verse].toInt()), row[text].split(u' ', Qt::SkipEmptyParts));
    }
    return spelling;
}

bool hasStandardSpelling(const QString &readingId)
{
    return readingId == QStringLiteral("hafs") || readingId == QStringLiteral("shubah");
}

QStringList groupStandardWords(const QStringList &mushafWords, const QStringList &standardWords)
{
    const qsizetype count = mushafWords.size();
    QStringList groups(count);
    qsizetype next = 0;
    // Each page word takes one standard word while they last; once they run out, the remaining
    // groups stay empty.
    for (qsizetype m = 0; m < count && next < standardWords.size(); ++m) {
        QString group = standardWords[next++];
        // Extra words are tried only while more are left than there are page words still to come.
        // With 2 page words and 3 standard ones, the first takes one, and as 2 are left for 1, the
        // second is tried too. The last page word takes whatever remains.
        while (next < standardWords.size() && (m == count - 1 || standardWords.size() - next > count - m - 1)) {
            const QString &word = standardWords[next];
            const QString joined = group + u' ' + word;
            // The word joins if it adds more likeness to this page word than it has to the next; a
            // tie leaves it to the next. The last-word test comes first, so m + 1 stays in range.
            const bool belongsHere = m == count - 1
                || likeness(joined, mushafWords[m]) - likeness(group, mushafWords[m])
                    > likeness(word, mushafWords[m + 1]);
            if (!belongsHere)
                break;
            group = joined;
            ++next;
        }
        groups[m] = group;
    }
    return groups;
}

std::vector<IndexedVerse> indexedVerses(const ReadingSource &source, const std::vector<PageLayout> &pages,
                                        const StandardSpelling &standard)
{
    QHash<int, std::vector<WordBox>> boxes;
    for (const PageLayout &page : pages) {
        for (const LaidLine &line : page.lines) {
            if (line.role != LineRole::verses)
                continue;
            for (const PlacedWord &word : line.words)
                boxes[verseKey(word.chapter, word.verse)].push_back({page.page, wordBox(line, word)});
        }
    }
    std::vector<IndexedVerse> verses;
    verses.reserve(std::size_t(source.verses.size()));
    for (const VerseRecord &record : source.verses) {
        IndexedVerse verse;
        verse.chapter = record.chapter;
        verse.verse = record.verse;
        verse.words = mushafWords(record.text);
        verse.boxes = boxes.value(verseKey(record.chapter, record.verse));
        // A verse absent from the pages gets an empty list of boxes and fails here too.
        if (verse.boxes.size() != std::size_t(verse.words.size()) || verse.boxes.empty())
            throw TypesetError(QStringLiteral("%1 chapter %2 verse %3: the pages hold %4 of its %5 words")
                                   .arg(source.id)
                                   .arg(record.chapter)
                                   .arg(record.verse)
                                   .arg(verse.boxes.size())
                                   .arg(verse.words.size()));
        verse.page = verse.boxes.front().page;
        if (const auto found = standard.find(verseKey(record.chapter, record.verse)); found != standard.end())
            verse.standardWords = groupStandardWords(verse.words, *found);
        verses.push_back(std::move(verse));
    }
    return verses;
}

void writeSearchIndex(const QString &outDir, const QString &sourceDir, const ReadingSource &source,
                      const std::vector<PageLayout> &pages)
{
    const StandardSpelling standard =
        hasStandardSpelling(source.id) ? loadStandardSpelling(sourceDir) : StandardSpelling();
    // Built before the file is opened, so a verse that does not match its pages leaves an existing
    // index untouched.
    const QByteArray bytes = SearchIndex::write(indexedVerses(source, pages, standard));
    const QDir out(outDir);
    const QString path = out.filePath(SearchIndex::assetPath(source.id));
    QFile file(path);
    // The tests run in order: the folder is made before the file is opened, and a short write
    // counts as failure.
    if (!out.mkpath(QStringLiteral("search")) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes) != bytes.size())
        throw TypesetError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace lumara::typeset
