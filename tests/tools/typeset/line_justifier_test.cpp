#include "tools/typeset/line_justifier.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace lumara::typeset;

namespace {

constexpr double kSpace = 100;

// Words of the given advances with one join each, ink within their advances.
struct Line {
    std::vector<ShapedWord> shapes;
    std::vector<std::vector<KashidaPoint>> joins;

    explicit Line(const std::vector<int> &advances, bool withJoins = true)
    {
        for (const int advance : advances) {
            ShapedWord word;
            word.advance = advance;
            word.ink = word.ownInk = {0, -50, double(advance), 10};
            shapes.push_back(word);
            joins.push_back(withJoins ? std::vector<KashidaPoint> {{1, 0, 7, 50, 0, 0}} : std::vector<KashidaPoint> {});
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

double sum(const std::vector<double> &values)
{
    return std::accumulate(values.begin(), values.end(), 0.0);
}

struct FillCase {
    const char *name;
    std::vector<int> advances;
    double width;
};

class LineFillTest : public testing::TestWithParam<FillCase> { };

// Whatever the slack, the line comes out exactly as wide as asked, its spaces near natural and
// the rest in lengthened joins, no join longer than the rule allows while a word has another.
TEST_P(LineFillTest, FillsTheWidthWithSpacesNearNaturalAndLengthenedJoins)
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
    std::size_t bars = 0;
    for (const auto &word : j.elongations) {
        EXPECT_LE(word.size(), 1u) << "one join per word is enough here";
        bars += word.size();
    }
    for (const auto &word : j.elongations) {
        for (const Elongation &e : word) {
            EXPECT_GT(e.length, 0);
            // Longer than usual only once every word lengthens a join.
            if (bars < c.advances.size()) {
                EXPECT_LE(e.length, 4 * kSpace + 1e-9);
            }
        }
    }
    if (elongation(j) > 3 * 1.5 * kSpace) {
        EXPECT_GE(bars, 3u) << "a long slack is spread over several words";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LineFillTest,
                         testing::Values(FillCase {"AlreadyFull", {1000, 1000, 1000}, 3200},
                                         FillCase {"LittleSlack", {1000, 1000, 1000}, 3300},
                                         FillCase {"MuchSlackSpreadOverWords", {600, 700, 800, 900, 600, 700}, 6000},
                                         FillCase {"SlackBeyondTheUsualLengths", {300, 300, 300}, 2500}),
                         [](const testing::TestParamInfo<FillCase> &info) { return std::string(info.param.name); });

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
    const Line line({1000, 1000, 1000}, false);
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
