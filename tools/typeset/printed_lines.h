#pragma once

#include "tools/typeset/reading_source.h"

#include <QString>

#include <compare>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace lumara::typeset {

// A word of the mushaf: chapter, verse, and its place among the verse's words from 1 (words
// as verseWords() gives them).
struct WordRef {
    int chapter = 0;
    int verse = 0;
    int word = 0;

    auto operator<=>(const WordRef &) const = default;
};

// One verse line of the printed hafs pages: the first and last word it holds.
struct PrintedLine {
    int line = 0;
    WordRef first;
    WordRef last;
};

// The printed line breaks of the hafs pages for which they are known (hafs-lines.tsv in the
// mushaf source), and the printed width of every line of every page.
class PrintedLines {
public:
    PrintedLines() = default;
    // Reads SOURCE/hafs-lines.tsv; throws TypesetError naming the file and row when it is
    // missing or malformed.
    static PrintedLines load(const QString &sourceDir);

    // The verse lines of a page in line order; none when the page's breaks are unknown.
    const std::vector<PrintedLine> &onPage(int page) const;
    // The same breaks, kept only on the lines all of whose verses `keep` accepts.
    PrintedLines filtered(const std::function<bool(int chapter, int verse)> &keep) const;

    // The width a line is printed at, as a share of the full text width: 1 but for the
    // narrowing lines of the two opening pages and, in the readings set on the hafs pages'
    // lines, the few short lines that end a chapter or the book.
    static double widthShare(int page, int line, bool hafsPageLayout);

private:
    std::map<int, std::vector<PrintedLine>> _pages;
};

QString wordRefText(const WordRef &word);

// The printed hafs breaks that another reading set on the hafs pages' lines can follow: those
// of the lines whose verses have as many words in that reading as in hafs.
std::shared_ptr<const PrintedLines>
printedLinesWhereWordsAgree(const PrintedLines &hafsLines, const ReadingSource &reading, const ReadingSource &hafs);

} // namespace lumara::typeset
