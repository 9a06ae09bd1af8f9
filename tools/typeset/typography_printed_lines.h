#pragma once

#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace lumara::typeset {

// A word of the mushaf as "chapter:verse:word", the word counted as the mushaf source's
// README counts them.
struct WordPlace {
    int sura = 0;
    int aya = 0;
    int word = 0;

    bool operator==(const WordPlace &) const = default;
    QString text() const;
};

// One verse line of the printed hafs pages: its first and last word and its printed width
// as a share of the full text width.
struct PrintedLine {
    int page = 0;
    int line = 0;
    WordPlace first;
    WordPlace last;
    double width = 1;
};

// The verse lines of "hafs-lines.tsv" in the mushaf source (title and basmala lines left
// out), by page and line.
class PrintedLines {
public:
    // Parses the file's text; throws TypesetError naming `source` on a malformed row.
    static PrintedLines parse(const QString &text, const QString &source);
    // Reads <sourceDir>/hafs-lines.tsv; throws TypesetError when it is missing or malformed.
    static PrintedLines load(const QString &sourceDir);

    // The listed verse lines of a page, top to bottom; empty for a page the file leaves out.
    std::vector<const PrintedLine *> onPage(int page) const;

private:
    std::map<std::pair<int, int>, PrintedLine> _lines;
};

// Share of the full text width the print gives a verse line of pages 3..604 in the hafs page
// layout (hafs and shubah): 1 but for the few lines the print sets short.
double printedWidthShare(int page, int line);

} // namespace lumara::typeset
