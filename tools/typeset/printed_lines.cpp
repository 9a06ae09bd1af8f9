/*
 * Loads the known line breaks of the printed hafs pages and narrows them to what another reading
 * can follow. Rows of the table become word ranges grouped by page; a filter then copies lines
 * according to a test on their verses, and printedLinesWhereWordsAgree supplies a test that
 * compares word counts verse by verse. The width shares are separate: they come from constants
 * here and need no loaded table.
 */
#include "tools/typeset/printed_lines.h"

#include "tools/typeset/typeset_error.h"
#include "tools/typeset/typography_words.h"

#include <QDir>
#include <QFile>

namespace lumara::typeset {

namespace {

struct ShortLine {
    int page;
    int line;
    double share;
};

// The lines the print sets short (the last line of a chapter followed by the next chapter's
// opening, and the closing lines of the book), and the narrowing lines of the opening pages,
// which both share the same lines 2..8.
constexpr ShortLine kShortLines[] = {
    {255, 2, 0.74},  {528, 9, 0.6},   {534, 6, 0.7},  {545, 6, 0.75},   {586, 1, 0.81},  {593, 2, 0.81},
    {594, 5, 0.63},  {600, 10, 0.75}, {602, 5, 0.63}, {602, 11, 0.9},   {602, 15, 0.53}, {603, 10, 0.66},
    {603, 15, 0.60}, {604, 4, 0.55},  {604, 9, 0.55}, {604, 14, 0.675}, {604, 15, 0.5},
};
constexpr double kOpeningLineShares[] = {0.475, 0.665, 0.855, 0.95, 0.855, 0.665, 0.38};
constexpr int kOpeningFirstLine = 2;
constexpr int kOpeningPages = 2;

// Reads "2:5:3" as chapter 2, verse 5, word 3. It stops at the first field that is not a positive
// number and the word is then only partly filled, so callers must look at ok first.
WordRef parseWordRef(const QString &text, bool &ok)
{
    const QStringList parts = text.split(u':');
    ok = parts.size() == 3;
    WordRef word;
    int *fields[] = {&word.chapter, &word.verse, &word.word};
    for (int i = 0; ok && i < 3; ++i) {
        *fields[i] = parts.at(i).toInt(&ok);
        ok = ok && *fields[i] > 0;
    }
    return word;
}

} // namespace

PrintedLines PrintedLines::load(const QString &sourceDir)
{
    const QString path = QDir(sourceDir).filePath(QStringLiteral("hafs-lines.tsv"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw TypesetError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    PrintedLines lines;
    int row = 0;
    while (!file.atEnd()) {
        const QString text = QString::fromUtf8(file.readLine()).trimmed();
        // The count rises for the header and blank lines too, so the row in an error is the line
        // in the file.
        if (++row == 1 || text.isEmpty())
            continue;
        const QStringList fields = text.split(u'\t');
        bool pageOk = false, lineOk = false, firstOk = false, lastOk = false;
        const int page = fields.value(0).toInt(&pageOk);
        PrintedLine line;
        line.line = fields.value(1).toInt(&lineOk);
        // value() gives an empty string for an absent field, so short rows reach this check
        // without reading past the end. Trimming has removed trailing tabs, so a row that is empty
        // from its fifth field on counts as too short, even one without verses.
        if (fields.size() < 5 || !pageOk || !lineOk || page < 1 || page > 604 || line.line < 1 || line.line > 15)
            throw TypesetError(QStringLiteral("%1 row %2: not a page line").arg(path).arg(row));
        if (fields.at(2) != QLatin1String("verses")) {
            lines._pages[page]; // a page of openings only still counts as known
            continue;
        }
        line.first = parseWordRef(fields.at(3), firstOk);
        line.last = parseWordRef(fields.at(4), lastOk);
        // Refs compare by chapter, then verse, then word: 2:9:7 comes before 2:10:1.
        if (!firstOk || !lastOk || line.last < line.first)
            throw TypesetError(QStringLiteral("%1 row %2: no word range \"%3\" to \"%4\"")
                                   .arg(path)
                                   .arg(row)
                                   .arg(fields.at(3), fields.at(4)));
        lines._pages[page].push_back(line);
    }
    return lines;
}

const std::vector<PrintedLine> &PrintedLines::onPage(int page) const
{
    // Static, because the returned reference must outlive the call.
    static const std::vector<PrintedLine> kNone;
    const auto found = _pages.find(page);
    return found == _pages.end() ? kNone : found->second;
}

PrintedLines PrintedLines::filtered(const std::function<bool(int chapter, int verse)> &keep) const
{
    PrintedLines kept;
    for (const auto &[page, lines] : _pages) {
        // Made before any line is tested, so a page that loses all its lines still has an entry.
        std::vector<PrintedLine> &target = kept._pages[page];
        for (const PrintedLine &line : lines) {
            bool all = keep(line.first.chapter, line.first.verse) && keep(line.last.chapter, line.last.verse);
            // A line from 2:5 to 2:8 asks about verses 5 and 8 first, then 6 and 7; the first
            // refusal ends the search.
            for (int verse = line.first.verse + 1;
                 all && line.first.chapter == line.last.chapter && verse < line.last.verse; ++verse)
                all = keep(line.first.chapter, verse);
            if (all)
                target.push_back(line);
        }
    }
    return kept;
}

double PrintedLines::widthShare(int page, int line, bool hafsPageLayout)
{
    // The opening pages narrow in every reading, so hafsPageLayout is not asked here.
    if (page <= kOpeningPages) {
        const int index = line - kOpeningFirstLine;
        return index >= 0 && index < int(std::size(kOpeningLineShares)) ? kOpeningLineShares[index] : 1.0;
    }
    for (const ShortLine &shortLine : kShortLines) {
        if (hafsPageLayout && shortLine.page == page && shortLine.line == line)
            return shortLine.share;
    }
    return 1.0;
}

QString wordRefText(const WordRef &word)
{
    return QStringLiteral("%1:%2:%3").arg(word.chapter).arg(word.verse).arg(word.word);
}

std::shared_ptr<const PrintedLines> printedLinesWhereWordsAgree(const PrintedLines &hafsLines,
                                                                const ReadingSource &reading, const ReadingSource &hafs)
{
    std::map<std::pair<int, int>, int> hafsWordCounts;
    for (const VerseRecord &verse : hafs.verses)
        hafsWordCounts[{verse.chapter, verse.verse}] = countedWordCount(verse.text);
    std::map<std::pair<int, int>, bool> agrees;
    for (const VerseRecord &verse : reading.verses) {
        // A verse that hafs does not have counts as disagreeing.
        const auto found = hafsWordCounts.find({verse.chapter, verse.verse});
        agrees[{verse.chapter, verse.verse}] =
            found != hafsWordCounts.end() && found->second == countedWordCount(verse.text);
    }
    // filtered() makes its calls before it returns, so the test may hold the local map by
    // reference.
    return std::make_shared<const PrintedLines>(hafsLines.filtered([&](int chapter, int verse) {
        const auto found = agrees.find({chapter, verse});
        return found != agrees.end() && found->second;
    }));
}

} // namespace lumara::typeset
