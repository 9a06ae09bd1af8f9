#include "tools/typeset/outline_simplifier.h"

#include <algorithm>
#include <cmath>

namespace lumara::typeset {

namespace {

using Segment = CurveContour::Segment;

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Distance from `p` to the segment from `a` to `b`.
double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double length2 = QPointF::dotProduct(d, d);
    if (length2 == 0)
        return distance(p, a);
    const double t = std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0);
    return distance(p, a + t * d);
}

// How far a curve strays from its chord at most: half the control point's distance for a
// quadratic, three quarters of the farther control point's for a cubic.
double bend(QPointF from, const Segment &segment)
{
    switch (segment.kind) {
        case Segment::Kind::line:
            return 0;
        case Segment::Kind::quadratic:
            return distanceToSegment(segment.control1, from, segment.end) / 2;
        case Segment::Kind::cubic:
            return 0.75
                * std::max(distanceToSegment(segment.control1, from, segment.end),
                           distanceToSegment(segment.control2, from, segment.end));
    }
    return 0;
}

// The middle of a curve, where a quadratic strays farthest from its chord.
QPointF middle(QPointF from, const Segment &segment)
{
    switch (segment.kind) {
        case Segment::Kind::line:
            return (from + segment.end) / 2;
        case Segment::Kind::quadratic:
            return 0.25 * from + 0.5 * segment.control1 + 0.25 * segment.end;
        case Segment::Kind::cubic:
            return 0.125 * from + 0.375 * segment.control1 + 0.375 * segment.control2 + 0.125 * segment.end;
    }
    return from;
}

// Douglas-Peucker: the points of the polyline [first, last] worth keeping, with both ends,
// so that every dropped point lies within `tolerance` of the line that replaces it.
void keepPoints(const std::vector<QPointF> &points, std::size_t first, std::size_t last, double tolerance,
                std::vector<bool> &keep)
{
    if (last <= first + 1)
        return;
    std::size_t farthest = first;
    double farthestDistance = -1;
    for (std::size_t i = first + 1; i < last; ++i) {
        const double d = distanceToSegment(points[i], points[first], points[last]);
        if (d > farthestDistance) {
            farthestDistance = d;
            farthest = i;
        }
    }
    if (farthestDistance <= tolerance)
        return;
    keep[farthest] = true;
    keepPoints(points, first, farthest, tolerance, keep);
    keepPoints(points, farthest, last, tolerance, keep);
}

// The run of pieces not yet written: the pieces as they came, and the polyline standing for
// them (their ends, with the middle of each curve), starting at the current point.
struct Run {
    std::vector<Segment> pieces;
    std::vector<QPointF> polyline;
};

// Appends the run as the fewest lines that keep every point of its polyline within
// `tolerance`, or as it came when that would take more pieces.
void appendRun(const Run &run, double tolerance, std::vector<Segment> &out)
{
    const std::vector<QPointF> &points = run.polyline;
    if (points.size() < 2)
        return;
    std::vector<bool> keep(points.size(), false);
    keep.back() = true;
    keepPoints(points, 0, points.size() - 1, tolerance, keep);
    if (std::size_t(std::count(keep.begin(), keep.end(), true)) > run.pieces.size()) {
        out.insert(out.end(), run.pieces.begin(), run.pieces.end());
        return;
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (keep[i])
            out.push_back({Segment::Kind::line, {}, {}, points[i]});
    }
}

} // namespace

CurveContour simplifiedContour(const CurveContour &contour, double tolerance)
{
    // A curve bending by b is replaced by the two chords through its middle, which stray from
    // it by b / 4 at most; dropping points of a run of chords within 3/4 of the tolerance then
    // keeps the whole within the tolerance.
    const double lineTolerance = 0.75 * tolerance;
    CurveContour simplified {contour.start, {}};
    Run run {{}, {contour.start}};
    QPointF at = contour.start;
    for (const Segment &segment : contour.segments) {
        if (bend(at, segment) <= tolerance) {
            if (segment.kind != Segment::Kind::line)
                run.polyline.push_back(middle(at, segment));
            run.polyline.push_back(segment.end);
            run.pieces.push_back(segment);
        } else {
            appendRun(run, lineTolerance, simplified.segments);
            simplified.segments.push_back(segment);
            run = {{}, {segment.end}};
        }
        at = segment.end;
    }
    appendRun(run, lineTolerance, simplified.segments);
    return simplified;
}

} // namespace lumara::typeset
