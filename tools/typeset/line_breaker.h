#pragma once

#include <optional>
#include <vector>

namespace lumara::typeset {

// A word to be set on one of the page's lines: its natural width and the lines it may go on.
struct BreakableWord {
    double width = 0;
    int firstLine = 0;
    int lastLine = 0;
};

// Chooses the line of every word so that each of `lines` (increasing line numbers) receives
// a run of consecutive words, every word lands on a line it allows, and the lines' natural
// widths (words plus one space between neighbours) are as even as possible: the sum of the
// squared widths is minimal. Returns the line number of each word, or nothing when no
// assignment satisfies the constraints.
std::optional<std::vector<int>> breakIntoLines(const std::vector<BreakableWord> &words,
                                               const std::vector<int> &lines, double spaceWidth);

} // namespace lumara::typeset
