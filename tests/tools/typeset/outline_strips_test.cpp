#include "tools/typeset/outline_strips.h"

#include "tests/tools/typeset/contours_path.h"

#include <gtest/gtest.h>

#include <QPainterPathStroker>
#include <QPen>

#include <algorithm>
#include <cmath>

using namespace lumara::typeset;
using Segment = CurveContour::Segment;
using Kind = Segment::Kind;

namespace {

// A ring like the verse-end ornament: a round outer contour drawn with curves, and a square
// hole wound the other way, 120 units wide about (60, 0).
std::vector<Contour> ring()
{
    CurveContour outer {{0, 0}, {}};
    outer.segments.push_back({Kind::quadratic, {0, -60}, {}, {60, -60}});
    outer.segments.push_back({Kind::quadratic, {120, -60}, {}, {120, 0}});
    outer.segments.push_back({Kind::cubic, {120, 30}, {100, 60}, {60, 60}});
    outer.segments.push_back({Kind::quadratic, {0, 60}, {}, {0, 0}});
    CurveContour hole {{40, -20}, {}};
    hole.segments.push_back({Kind::line, {}, {}, {40, 20}});
    hole.segments.push_back({Kind::line, {}, {}, {80, 20}});
    hole.segments.push_back({Kind::line, {}, {}, {80, -20}});
    hole.segments.push_back({Kind::line, {}, {}, {40, -20}});
    return {encodedContour(outer), encodedContour(hole)};
}

TEST(OutlineStrips, StripsCoverTheShapeAndKeepItsHoles)
{
    const std::vector<Contour> contours = ring();
    std::vector<const Contour *> pointers;
    for (const Contour &contour : contours)
        pointers.push_back(&contour);
    const QPainterPath whole = contoursPath(contours);
    ASSERT_NEAR(whole.boundingRect().width(), 120, 1);

    constexpr double overlap = 3;
    const std::vector<std::vector<Contour>> strips = verticalStrips(pointers, 3, overlap, 0.5);
    ASSERT_EQ(strips.size(), 3u);
    QPainterPath together;
    together.setFillRule(Qt::WindingFill);
    for (std::size_t k = 0; k < strips.size(); ++k) {
        ASSERT_FALSE(strips[k].empty()) << "strip " << k;
        const QPainterPath strip = contoursPath(strips[k]);
        // Each strip stays within its third of the width and the overlap either side.
        const double from = 40.0 * double(k) - overlap, to = 40.0 * double(k + 1) + overlap;
        EXPECT_GE(strip.boundingRect().left(), from - 1) << "strip " << k;
        EXPECT_LE(strip.boundingRect().right(), to + 1) << "strip " << k;
        together.addPath(strip);
    }
    // Inside, near the edges and out in the hole: covered exactly where the whole shape is,
    // away from the edges by more than the simplification can move them.
    const QPainterPath edges = QPainterPathStroker(QPen(Qt::black, 3)).createStroke(whole);
    int checked = 0;
    for (double y = -62; y <= 62; y += 1.5) {
        for (double x = -2; x <= 122; x += 1.5) {
            const QPointF p(x, y);
            if (edges.contains(p))
                continue;
            ++checked;
            EXPECT_EQ(together.contains(p), whole.contains(p)) << x << ", " << y;
        }
    }
    EXPECT_GT(checked, 4000);
    EXPECT_FALSE(together.contains(QPointF(60, 0))) << "the hole is left clear";
    EXPECT_TRUE(together.contains(QPointF(40, 40))) << "where two strips overlap";
}

TEST(OutlineStrips, CommandPointsCountTheStartAndEveryPointNamed)
{
    const std::vector<Contour> contours = ring();
    // Outer: the start, a quadratic, a smooth one written as "t" with its end only, a cubic
    // and a quadratic; the hole: the start and four lines written as "h" and "v".
    EXPECT_EQ(commandPoints(contours[0]), 1 + 2 + 1 + 3 + 2);
    EXPECT_EQ(commandPoints(contours[1]), 1 + 4);
}

} // namespace
