#include "tools/typeset/line_breaker.h"

#include <gtest/gtest.h>

using lumara::typeset::BreakableWord;
using lumara::typeset::breakIntoLines;

namespace {

struct BreakCase {
    const char *name;
    std::vector<BreakableWord> words;
    std::vector<int> lines;
    std::optional<std::vector<int>> expected;
};

class LineBreakerTest : public testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakerTest, ChoosesTheEvenestBreaksWithinTheAllowedLines)
{
    const BreakCase &c = GetParam();
    EXPECT_EQ(breakIntoLines(c.words, c.lines, 0), c.expected);
}

// {width, firstLine, lastLine}: a verse's first word is pinned to its first line and its last
// word to its last line, as the composer does.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreakerTest,
    testing::Values(
        BreakCase{"EqualWordsSplitInHalves", {{10, 1, 1}, {10, 1, 2}, {10, 1, 2}, {10, 2, 2}}, {1, 2},
                  std::vector<int>{1, 1, 2, 2}},
        BreakCase{"WideWordStandsAlone", {{30, 1, 1}, {10, 1, 2}, {10, 1, 2}, {10, 2, 2}}, {1, 2},
                  std::vector<int>{1, 2, 2, 2}},
        // Verse A ends on line 1, verse B starts on line 2: no evening-out across the pin.
        BreakCase{"VerseEndsWhereTheSourceSays", {{10, 1, 1}, {10, 1, 1}, {40, 2, 2}, {10, 2, 2}}, {1, 2},
                  std::vector<int>{1, 1, 2, 2}},
        // Two verses sharing line 2: the shared line takes words from both.
        BreakCase{"SharedLineTakesFromBoth",
                  {{10, 1, 1}, {10, 1, 2}, {10, 2, 2}, {10, 2, 2}, {10, 2, 3}, {10, 3, 3}}, {1, 2, 3},
                  std::vector<int>{1, 1, 2, 2, 3, 3}},
        // Lines 2 and 3 hold a chapter opening: the numbers need not be adjacent.
        BreakCase{"SkipsLinesOfOpenings", {{10, 1, 1}, {10, 1, 1}, {10, 4, 4}, {10, 4, 4}}, {1, 4},
                  std::vector<int>{1, 1, 4, 4}},
        BreakCase{"FewerWordsThanLines", {{10, 1, 1}}, {1, 2}, std::nullopt},
        BreakCase{"WordAllowedNowhere", {{10, 1, 1}, {10, 3, 3}}, {1, 2}, std::nullopt},
        BreakCase{"EmptyLineWouldRemain", {{10, 1, 1}, {10, 1, 1}, {10, 3, 3}}, {1, 2, 3}, std::nullopt}),
    [](const testing::TestParamInfo<BreakCase> &info) { return std::string(info.param.name); });

} // namespace
