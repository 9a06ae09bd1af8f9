/*
 * Turns a region and a mode, fixed at construction, into one fill per paint.
 */
#include "reader/pages/highlight_painter.h"

#include <QPainter>

namespace lumara {

HighlightPainter::HighlightPainter(Region region, bool nightMode) : _region(std::move(region)), _nightMode(nightMode)
{
}

QColor HighlightPainter::highlightColour(bool nightMode)
{
    // Read as alpha, red, green, blue: the alpha is 64 of 255 at night, 48 by day.
    return QColor::fromRgba(nightMode ? 0x40FFFFFFu : 0x30CD5C5Cu);
}

void HighlightPainter::paint(QPainter &painter) const
{
    if (_region.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillPath(_region.path(), highlightColour(_nightMode));
    painter.restore();
}

} // namespace lumara
