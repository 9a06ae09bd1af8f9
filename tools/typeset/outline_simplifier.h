#pragma once

#include <QPointF>
#include <vector>

namespace lumara::typeset {

// A glyph contour as the font draws it, in outline units with y downwards: a start point and
// the segments that follow it, the last one ending where the contour closes.
struct CurveContour {
    struct Segment {
        enum class Kind { line, quadratic, cubic };
        Kind kind = Kind::line;
        QPointF control1; // quadratic and cubic
        QPointF control2; // cubic
        QPointF end;
    };
    QPointF start;
    std::vector<Segment> segments;
};

// The contour with fewer segments, its outline everywhere within `tolerance` of the given one.
// Curves that bend by less than the tolerance become lines, and runs of lines that stay within
// it of a straight one become that line. Curves that bend more are kept as they are.
CurveContour simplifiedContour(const CurveContour &contour, double tolerance);

} // namespace lumara::typeset
