#include "tools/typeset/line_justifier.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace lumara::typeset;

namespace {

constexpr double kSpace = 100;
constexpr double kEm = 400;

// Words of the given advances, each with joins of the given priorities (best first), ink
// within their advances.
struct Line {
    std::vector<ShapedWord> shapes;
    std::vector<std::vector<KashidaPoint>> joins;

    explicit Line(const std::vector<int> &advances, const std::vector<std::vector<int>> &priorities = {})
    {
        for (std::size_t w = 0; w < advances.size(); ++w) {
            ShapedWord word;
            word.advance = advances[w];
            word.ink = word.ownInk = {0, -50, double(advances[w]), 10};
            shapes.push_back(word);
            std::vector<KashidaPoint> points;
            const std::vector<int> wordPriorities = priorities.empty() ? std::vector<int> {0} : priorities[w];
            for (std::size_t p = 0; p < wordPriorities.size(); ++p)
                points.push_back({int(p) + 1, wordPriorities[p], 7, 50, 0, {}, {}, {}});
            joins.push_back(points);
        }
    }
    std::vector<JustifiedWord> words() const
    {
        std::vector<JustifiedWord> result;
        for (std::size_t w = 0; w < shapes.size(); ++w)
            result.push_back({&shapes[w], &joins[w]});
        return result;
    }
};

JustificationRule rule()
{
    JustificationRule r;
    r.space = kSpace;
    r.em = kEm;
    r.spaceGrowth = 0.1;
    r.preferredKashida = 1.5;
    r.longestKashida = 2.4;
    return r;
}

double elongation(const Justification &j)
{
    double total = 0;
    for (const auto &word : j.elongations) {
        for (const Elongation &e : word)
            total += e.length;
    }
    return total;
}

std::size_t places(const Justification &j)
{
    std::size_t count = 0;
    for (const auto &word : j.elongations)
        count += word.size();
    return count;
}

double sum(const std::vector<double> &values)
{
    return std::accumulate(values.begin(), values.end(), 0.0);
}

struct FillCase {
    const char *name;
    std::vector<int> advances;
    double width;
    std::size_t places; // lengthened joins expected
};

class LineFillTest : public testing::TestWithParam<FillCase> { };

// Whatever the slack, the line comes out exactly as wide as asked, its spaces near natural and
// the rest in as few lengthened joins as keep each near the preferred length and within the
// longest, one to a word.
TEST_P(LineFillTest, FillsTheWidthWithSpacesNearNaturalAndFewLengthenedJoins)
{
    const FillCase &c = GetParam();
    const Line line(c.advances);
    const Justification j = justifyLine(line.words(), c.width, rule());

    EXPECT_DOUBLE_EQ(j.scale, 1.0);
    const double inked = std::accumulate(c.advances.begin(), c.advances.end(), 0.0);
    EXPECT_NEAR(inked + sum(j.gaps) + elongation(j), c.width, 1e-6);
    EXPECT_NEAR(j.width, c.width, 1e-6);
    for (const double gap : j.gaps) {
        EXPECT_GE(gap, 0.82 * kSpace - 1e-9);
        EXPECT_LE(gap, 1.1 * kSpace + 1e-9); // widened only a little before joins lengthen
    }
    EXPECT_EQ(places(j), c.places);
    for (const auto &word : j.elongations) {
        EXPECT_LE(word.size(), 1u) << "one join per word is enough here";
        for (const Elongation &e : word) {
            EXPECT_GT(e.length, 0);
            EXPECT_LE(e.length, 2.4 * kEm + 1e-9);
        }
    }
}

// Six words of 4300 in all are 4800 wide at natural spaces, 4850 once the spaces widen; an em
// is 400.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineFillTest,
    testing::Values(FillCase {"AlreadyFull", {1000, 1000, 1000}, 3200, 0},
                    FillCase {"LittleSlackOnePlace", {1000, 1000, 1000}, 3300, 1},
                    // 1 em left after the spaces widen: one place, not one in every word.
                    FillCase {"SlackOfAnEmTakesOnePlace", {600, 700, 800, 900, 600, 700}, 4850 + 400, 1},
                    // 4 em: as many places as give each about 1.5 em, rounded.
                    FillCase {"MuchSlackTakesAFewPlaces", {600, 700, 800, 900, 600, 700}, 4850 + 1600, 3},
                    // 7 em on three words: each takes all it may.
                    FillCase {"SlackBeyondThePreferredLengths", {300, 300, 300}, 900 + 220 + 2800, 3}),
    [](const testing::TestParamInfo<FillCase> &info) { return std::string(info.param.name); });

// The best places of the line are taken first and drawn out furthest; words of worse places
// only when the slack needs them.
TEST(LineJustifierTest, TheBestPlacesAreTakenFirstAndDrawnOutFurthest)
{
    const Line line({800, 800, 800, 800}, {{3}, {0}, {5}, {1}});
    const Justification j = justifyLine(line.words(), 3200 + 330 + 1000, rule());
    ASSERT_EQ(places(j), 2u);
    ASSERT_EQ(j.elongations[1].size(), 1u);
    ASSERT_EQ(j.elongations[3].size(), 1u);
    EXPECT_GT(j.elongations[1][0].length, j.elongations[3][0].length);
}

// A word takes a second join only when every word with a place has one and they would
// otherwise be drawn out beyond the longest; first the spaces open to their widest.
TEST(LineJustifierTest, ASecondJoinOfAWordOnlyWhenNoOtherPlaceIsLeft)
{
    const Line line({500, 500, 500}, {{0, 2}, {}, {1, 3}});
    const double natural = 1500 + 2 * kSpace;
    const Justification withinLongest = justifyLine(line.words(), natural + 3 * kEm, rule());
    EXPECT_EQ(places(withinLongest), 2u);
    for (const auto &word : withinLongest.elongations)
        EXPECT_LE(word.size(), 1u);

    const Justification beyond = justifyLine(line.words(), natural + 6 * kEm, rule());
    EXPECT_GT(places(beyond), 2u);
    for (const double gap : beyond.gaps)
        EXPECT_NEAR(gap, 1.58 * kSpace, 1e-9);
    for (const auto &word : beyond.elongations) {
        for (const Elongation &e : word)
            EXPECT_LE(e.length, 2.4 * kEm + 1e-9);
    }
}

TEST(LineJustifierTest, ALineTooWideClosesItsSpacesThenIsSetSmaller)
{
    const Line line({1000, 1000, 1000});
    const Justification closed = justifyLine(line.words(), 3170, rule());
    EXPECT_DOUBLE_EQ(closed.scale, 1.0);
    EXPECT_NEAR(sum(closed.gaps), 170, 1e-6);

    const Justification smaller = justifyLine(line.words(), 3000, rule());
    for (const double gap : smaller.gaps)
        EXPECT_NEAR(gap, 0.82 * kSpace, 1e-9);
    EXPECT_NEAR(smaller.width * smaller.scale, 3000, 1e-6);
    EXPECT_LT(smaller.scale, 1.0);
}

TEST(LineJustifierTest, WithoutJoinsToLengthenTheSpacesTakeTheSlack)
{
    const Line line({1000, 1000, 1000}, {{}, {}, {}});
    const Justification j = justifyLine(line.words(), 3300, rule());
    EXPECT_EQ(elongation(j), 0);
    EXPECT_NEAR(sum(j.gaps), 300, 1e-6);
}

// The right word's ink reaches 80 to the left of its origin: even on a line too full for
// natural spaces, that gap keeps the two words' ink the clearance apart.
TEST(LineJustifierTest, InkReachingIntoTheGapKeepsItsClearance)
{
    Line line({1000, 1000, 1000});
    line.shapes[0].ink.left = line.shapes[0].ownInk.left = -80;
    const Justification j = justifyLine(line.words(), 3000 + 0.36 * kSpace + 80 + 0.82 * kSpace, rule());
    ASSERT_EQ(j.gaps.size(), 2u);
    EXPECT_NEAR(j.gaps[0], 0.36 * kSpace + 80, 1e-9);
    EXPECT_NEAR(j.gaps[1], 0.82 * kSpace, 1e-9);
    EXPECT_DOUBLE_EQ(j.scale, 1.0);
}

} // namespace
