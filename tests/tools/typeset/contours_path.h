#pragma once

#include "tools/typeset/outline_strips.h"

#include <QPainterPath>

#include <vector>

namespace lumara::typeset {

// Contours as one path filled by the non-zero rule, as an SVG page fills them; curves are
// flattened as contourPolygon does.
inline QPainterPath contoursPath(const std::vector<Contour> &contours)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const Contour &contour : contours) {
        path.addPolygon(contourPolygon(contour));
        path.closeSubpath();
    }
    return path;
}

} // namespace lumara::typeset
