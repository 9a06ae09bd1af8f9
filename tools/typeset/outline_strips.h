#pragma once

#include "tools/typeset/glyph_shaper.h"

#include <QPolygonF>

#include <vector>

namespace lumara::typeset {

// The points a contour's commands name: its start, then the end and control points of each
// segment.
int commandPoints(const Contour &contour);

// The contour as a closed polygon in outline units, its curves cut into lines two units long
// at most.
QPolygonF contourPolygon(const Contour &contour);

// The contours cut into `count` upright strips of equal width, each reaching `overlap` outline
// units into its neighbours, so that together they cover the same area as the contours (the
// winding of every point inside a strip is kept). Curves are flattened as by contourPolygon,
// and the pieces are simplified again within `tolerance`.
//
// A shape drawn often, wide and with many edges on each row, draws much quicker as a few
// narrow fills than as one: a scanline rasterizer that keeps the cells of a band of rows in a
// small pool starts the band over in halves each time the pool runs out. The strips overlap,
// rather than meet, so that no seam of half-covered pixels shows between them: an overlap of
// a pixel or more leaves every pixel there fully covered by one strip or the other.
std::vector<std::vector<Contour>> verticalStrips(const std::vector<const Contour *> &contours, int count,
                                                 double overlap, double tolerance);

} // namespace lumara::typeset
