#include "tools/typeset/line_breaker.h"

#include <gtest/gtest.h>

using lumara::typeset::BreakableWord;
using lumara::typeset::breakIntoLines;
using lumara::typeset::BreakRule;
using lumara::typeset::LineSlot;

namespace {

struct BreakCase {
    const char *name;
    std::vector<BreakableWord> words;
    std::vector<int> lines;
    std::optional<std::vector<int>> expected;
};

class LineBreakerTest : public testing::TestWithParam<BreakCase> { };

// Lines of equal width, far wider than the words: only the evenness of the letters counts.
std::vector<LineSlot> wideLines(const std::vector<int> &numbers)
{
    std::vector<LineSlot> lines;
    for (const int number : numbers)
        lines.push_back({number, 1000});
    return lines;
}

BreakRule evennessOnly()
{
    BreakRule rule;
    rule.loneWordPenalty = 0;
    rule.wordPairPenalty = 0;
    return rule;
}

TEST_P(LineBreakerTest, ChoosesTheEvenestBreaksWithinTheAllowedLines)
{
    const BreakCase &c = GetParam();
    EXPECT_EQ(breakIntoLines(c.words, wideLines(c.lines), evennessOnly()), c.expected);
}

// {width, firstLine, lastLine}: a verse's first word is pinned to its first line and its last
// word to its last line, as the composer does.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreakerTest,
    testing::Values(BreakCase {"EqualWordsSplitInHalves",
                               {{10, 1, 1}, {10, 1, 2}, {10, 1, 2}, {10, 2, 2}},
                               {1, 2},
                               std::vector<int> {1, 1, 2, 2}},
                    BreakCase {"WideWordStandsAlone",
                               {{30, 1, 1}, {10, 1, 2}, {10, 1, 2}, {10, 2, 2}},
                               {1, 2},
                               std::vector<int> {1, 2, 2, 2}},
                    // Verse A ends on line 1, verse B starts on line 2: no evening-out across the pin.
                    BreakCase {"VerseEndsWhereTheSourceSays",
                               {{10, 1, 1}, {10, 1, 1}, {40, 2, 2}, {10, 2, 2}},
                               {1, 2},
                               std::vector<int> {1, 1, 2, 2}},
                    // Two verses sharing line 2: the shared line takes words from both.
                    BreakCase {"SharedLineTakesFromBoth",
                               {{10, 1, 1}, {10, 1, 2}, {10, 2, 2}, {10, 2, 2}, {10, 2, 3}, {10, 3, 3}},
                               {1, 2, 3},
                               std::vector<int> {1, 1, 2, 2, 3, 3}},
                    // Lines 2 and 3 hold a chapter opening: the numbers need not be adjacent.
                    BreakCase {"SkipsLinesOfOpenings",
                               {{10, 1, 1}, {10, 1, 1}, {10, 4, 4}, {10, 4, 4}},
                               {1, 4},
                               std::vector<int> {1, 1, 4, 4}},
                    BreakCase {"FewerWordsThanLines", {{10, 1, 1}}, {1, 2}, std::nullopt},
                    BreakCase {"WordAllowedNowhere", {{10, 1, 1}, {10, 3, 3}}, {1, 2}, std::nullopt},
                    BreakCase {"EmptyLineWouldRemain", {{10, 1, 1}, {10, 1, 1}, {10, 3, 3}}, {1, 2, 3}, std::nullopt}),
    [](const testing::TestParamInfo<BreakCase> &info) { return std::string(info.param.name); });

// Three words of 30 on two lines of 50: the evenest split is 2 + 1, but with word spaces of
// 10 closed up to 8 the first line would need 68. The words go 1 + 2 instead, and a line
// too narrow for even one split leaves no way at all.
TEST(LineBreakerWidthTest, NoLineTakesMoreThanItsWidthWithTheNarrowestSpaces)
{
    const std::vector<BreakableWord> words {{30, 1, 1}, {30, 1, 2}, {30, 2, 2}};
    BreakRule rule = evennessOnly();
    rule.space = 10;
    EXPECT_EQ(breakIntoLines(words, {{1, 50}, {2, 70}}, rule), (std::vector<int> {1, 2, 2}));
    EXPECT_EQ(breakIntoLines(words, {{1, 50}, {2, 50}}, rule), std::nullopt);
}

// Verse A stands on line 1, verse B on lines 1 and 2: by evenness alone B's short first word
// would stand alone at the end of line 1; the penalty for a lone verse fragment takes a second
// word of B up to it, at a small cost in evenness.
TEST(LineBreakerFragmentTest, AVerseIsNotLeftWithOneWordAtTheEndOfALine)
{
    const std::vector<BreakableWord> words {
        {10, 1, 1, true, false}, {10, 1, 1, false, true}, {5, 1, 1, true, false}, {10, 1, 2}, {10, 2, 2},
        {10, 2, 2, false, true}};
    const std::vector<LineSlot> lines {{1, 100}, {2, 100}};
    EXPECT_EQ(breakIntoLines(words, lines, evennessOnly()), (std::vector<int> {1, 1, 1, 2, 2, 2}));
    BreakRule rule = evennessOnly();
    rule.loneWordPenalty = 0.05;
    EXPECT_EQ(breakIntoLines(words, lines, rule), (std::vector<int> {1, 1, 1, 1, 2, 2}));
}

} // namespace
