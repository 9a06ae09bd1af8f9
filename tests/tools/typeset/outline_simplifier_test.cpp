/*
 * Checks simplifiedContour mostly by geometry: a contour and its simplified form are both sampled
 * into dense closed polylines, and the largest gap between them must stay within the tolerance.
 * The helpers build on each other, pointOn feeding traced, and separation comparing two traces
 * through distanceToPolyline. Round contours made by formula supply the many-piece input, while
 * two small hand-made contours pin down which corners and curves come back.
 */
#include "tools/typeset/outline_simplifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace lumara::typeset;
using Segment = CurveContour::Segment;
using Kind = Segment::Kind;

namespace {

// A segment stores no start of its own, so `from` has to be the end of the segment before it, or
// the contour's start for the first.
QPointF pointOn(QPointF from, const Segment &s, double t)
{
    const double u = 1 - t;
    switch (s.kind) {
        case Kind::line:
            return u * from + t * s.end;
        case Kind::quadratic:
            return u * u * from + 2 * u * t * s.control1 + t * t * s.end;
        case Kind::cubic:
            return u * u * u * from + 3 * u * u * t * s.control1 + 3 * u * t * t * s.control2 + t * t * t * s.end;
    }
    return from;
}

// Points along the whole closed contour, finely spaced.
std::vector<QPointF> traced(const CurveContour &contour)
{
    std::vector<QPointF> points;
    QPointF at = contour.start;
    std::vector<Segment> segments = contour.segments;
    segments.push_back({Kind::line, {}, {}, contour.start}); // the closing line
    for (const Segment &s : segments) {
        // t stops at 15/16 because a segment's end is sampled as t = 0 of the next; the closing
        // line's end is the first point, which distanceToPolyline reaches by wrapping round.
        for (int i = 0; i < 16; ++i)
            points.push_back(pointOn(at, s, i / 16.0));
        at = s.end;
    }
    return points;
}

double distanceToPolyline(QPointF p, const std::vector<QPointF> &polyline)
{
    double best = INFINITY;
    for (std::size_t i = 0; i < polyline.size(); ++i) {
        const QPointF a = polyline[i];
        const QPointF b = polyline[(i + 1) % polyline.size()];
        const QPointF d = b - a;
        const double length2 = QPointF::dotProduct(d, d);
        // Projects p on the edge and clamps to its ends. Equal points, as the closing line yields
        // when a contour already ends at its start, have length2 = 0, and dividing by it would
        // give NaN.
        const double t = length2 == 0 ? 0 : std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0);
        const QPointF q = a + t * d - p;
        best = std::min(best, std::hypot(q.x(), q.y()));
    }
    return best;
}

// The largest distance from either outline to the other.
double separation(const CurveContour &a, const CurveContour &b)
{
    const std::vector<QPointF> tracedA = traced(a);
    const std::vector<QPointF> tracedB = traced(b);
    double worst = 0;
    for (const QPointF p : tracedA)
        worst = std::max(worst, distanceToPolyline(p, tracedB));
    // One direction is not enough: a bump cut off in b leaves b's points close to a and shows only
    // from a's side.
    for (const QPointF p : tracedB)
        worst = std::max(worst, distanceToPolyline(p, tracedA));
    return worst;
}

// A round contour the way fonts draw one: many short quadratic pieces, their control points
// a little outside the circle, with a wobble of `wobble` units on top.
CurveContour roundContour(double radius, int pieces, double wobble)
{
    CurveContour contour;
    const auto at = [&](double angle) {
        const double r = radius + wobble * std::sin(7 * angle);
        return QPointF(r * std::cos(angle), r * std::sin(angle));
    };
    contour.start = at(0);
    const double step = 2 * std::numbers::pi / pieces;
    for (int i = 1; i <= pieces; ++i) {
        const QPointF end = at(i * step);
        // With no wobble, dividing by cos(step / 2) puts the control point where the circle's
        // tangents at both ends meet: radius 12 in 16 pieces has a half step of 11.25 degrees,
        // giving 12.235.
        const QPointF control = at((i - 0.5) * step) / std::cos(step / 2);
        contour.segments.push_back({Kind::quadratic, control, {}, end});
    }
    return contour;
}

TEST(OutlineSimplifier, StaysWithinTheToleranceWhileDroppingPieces)
{
    struct Case {
        const char *name;
        CurveContour contour;
        double tolerance;
        bool dropsPieces;
    };
    // At radius 300 in 120 pieces, one piece spans 3 degrees and rises 300 * (1 - cos 1.5°) =
    // 0.103 above the chord joining its ends, already more than the tolerance of 0.1 but far below
    // 2.0.
    const Case cases[] = {
        {"a big round letter", roundContour(300, 120, 0), 2.0, true},
        {"a small dot", roundContour(12, 16, 0), 2.0, true},
        {"a wavy stroke", roundContour(200, 90, 6), 2.0, true},
        // Chords through each curve's middle would take more pieces than the curves.
        {"a tolerance too fine to drop anything", roundContour(300, 120, 0), 0.1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CurveContour simplified = simplifiedContour(c.contour, c.tolerance);
        EXPECT_LE(separation(c.contour, simplified), c.tolerance * 1.01);
        if (c.dropsPieces)
            EXPECT_LT(simplified.segments.size(), c.contour.segments.size());
        else
            EXPECT_EQ(simplified.segments.size(), c.contour.segments.size());
        EXPECT_EQ(simplified.start, c.contour.start);
    }
}

TEST(OutlineSimplifier, KeepsCornersAndCurvesThatBendMoreThanTheTolerance)
{
    // A square with a bulging top: the corners stay, the curve stays a curve, and the
    // straight sides made of many short lines become one line each.
    CurveContour contour;
    contour.start = {0, 0};
    for (int i = 1; i <= 10; ++i)
        contour.segments.push_back({Kind::line, {}, {}, {0, 10.0 * i}});
    for (int i = 1; i <= 10; ++i)
        contour.segments.push_back({Kind::line, {}, {}, {10.0 * i, 100}});
    contour.segments.push_back({Kind::line, {}, {}, {100, 0}});
    // Halfway along this curve y is 2 * 0.25 * -40 = -20, ten times the tolerance from its chord,
    // so that chord cannot replace it. The 22 segments come down to 4.
    contour.segments.push_back({Kind::quadratic, {50, -40}, {}, {0, 0}});

    const CurveContour simplified = simplifiedContour(contour, 2.0);
    ASSERT_EQ(simplified.segments.size(), 4u);
    EXPECT_EQ(simplified.segments[0].end, QPointF(0, 100));
    EXPECT_EQ(simplified.segments[1].end, QPointF(100, 100));
    EXPECT_EQ(simplified.segments[2].end, QPointF(100, 0));
    EXPECT_EQ(simplified.segments[3].kind, Kind::quadratic);
    EXPECT_EQ(simplified.segments[3].control1, QPointF(50, -40));
}

TEST(OutlineSimplifier, AContourWithNothingToDropComesBackTheSame)
{
    CurveContour triangle;
    // Only two sides are listed; the third is the implicit closing line, which must not come back
    // as a segment.
    triangle.start = {0, 0};
    triangle.segments = {{Kind::line, {}, {}, {40, 0}}, {Kind::line, {}, {}, {20, 30}}};
    const CurveContour simplified = simplifiedContour(triangle, 2.0);
    ASSERT_EQ(simplified.segments.size(), 2u);
    EXPECT_EQ(simplified.segments[0].end, QPointF(40, 0));
    EXPECT_EQ(simplified.segments[1].end, QPointF(20, 30));
}

} // namespace
