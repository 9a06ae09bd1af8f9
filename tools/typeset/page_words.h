#pragma once

#include "tools/typeset/printed_lines.h"
#include "tools/typeset/reading_source.h"

#include <vector>

namespace lumara::typeset {

// A word of a page with the lines the source allows it on: a verse's words stand between
// its first and last line, its first word on the first line and its last word on the last.
struct PageWord {
    QString text;
    WordRef ref;
    int firstLine = 0;
    int lastLine = 0;
    bool startsVerse = false; // the verse's first word
    bool endsVerse = false;   // the verse's last word
};

// A chapter that opens on a page, on the free lines before its first verse's line.
struct ChapterOpening {
    int chapter = 0;
    int firstVerseLine = 0;
};

struct PageText {
    std::vector<PageWord> words; // in reading order
    std::vector<ChapterOpening> openings;
};

// The words and chapter openings of each of the 604 pages (index: page number - 1). A verse
// that runs over a page break puts its words before the break on the first page and the rest
// on the second. Throws TypesetError naming the reading and verse when a verse has no words
// for its lines.
std::vector<PageText> splitIntoPages(const ReadingSource &source);

} // namespace lumara::typeset
