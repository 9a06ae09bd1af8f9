#pragma once

#include "reader/state/region.h"

#include <QColor>

class QPainter;

namespace lumara {

// Paints the highlight of one entry: its region filled with a translucent colour over the
// page image. Made anew every time its overlay paints and not changed afterwards; it shares
// the region with the entry list, so the region stays valid after the list is refilled.
class HighlightPainter {
public:
    HighlightPainter() = default;
    HighlightPainter(Region region, bool nightMode);

    const Region &region() const { return _region; }
    bool nightMode() const { return _nightMode; }

    // White at alpha 0x40 at night, red 0xCD5C5C at alpha 0x30 by day.
    static QColor highlightColour(bool nightMode);

    // Fills the region, which is in the layer's own coordinates (no outline, antialiased,
    // source over); an empty region draws nothing.
    void paint(QPainter &painter) const;

private:
    Region _region;
    bool _nightMode = false;
};

} // namespace lumara
