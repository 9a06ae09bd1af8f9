#pragma once

#include <optional>
#include <vector>

namespace lumara::typeset {

// A word to be set on one of the page's lines: its natural width, the lines it may go on,
// and whether it begins or ends its verse.
struct BreakableWord {
    double width = 0;
    int firstLine = 0;
    int lastLine = 0;
    bool startsVerse = false;
    bool endsVerse = false;
};

// A line to be filled: its number and the width it is set to.
struct LineSlot {
    int number = 0;
    double width = 0;
};

// How the breaks of a page are weighed: the lines' letters as even as possible (the rest of
// each line is made up by elongating letters, the word spaces stay even), and no verse reduced
// to one or two words at the start or the end of a line when the rest of it stands on the
// neighbouring line. Calibrated on the hafs pages whose printed breaks are known (see the
// typesetter tests for the fidelity it reaches on pages it was not calibrated on).
struct BreakRule {
    double space = 0;               // the natural word space
    double narrowestSpace = 0.82;   // share of the space that words may close up to
    double loneWordPenalty = 0.001; // a verse fragment of one word at a line's edge
    double wordPairPenalty = 0.001; // a verse fragment of two words
};

// Chooses the line of every word so that each slot (increasing line numbers) receives a run of
// consecutive words, every word lands on a line it allows, no line is wider than its slot
// with the narrowest spaces, and the breaks cost least by the rule: the sum over lines of the
// squared share of the slot left free by the letters, plus the fragment penalties. Returns the line number of
// each word, or nothing when no assignment satisfies the constraints.
std::optional<std::vector<int>> breakIntoLines(const std::vector<BreakableWord> &words,
                                               const std::vector<LineSlot> &lineSlots, const BreakRule &rule);

} // namespace lumara::typeset
