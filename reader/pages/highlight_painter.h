#pragma once

#include "reader/state/region.h"

#include <QColor>
#include <QSizeF>

class QPainter;

namespace lumara {

// Paints the highlight of one entry: its region filled with a translucent colour over the
// page image. Made anew every time its overlay paints and not changed afterwards; it shares
// the region with the entry list, so the region stays valid after the list is refilled.
class MyPainter {
public:
    MyPainter() = default;
    MyPainter(Region path, bool nightMode);

    const Region &path() const { return _path; }
    bool nightMode() const { return _nightMode; }

    // White at alpha 0x40 at night, red 0xCD5C5C at alpha 0x30 by day.
    static QColor highlightColour(bool nightMode);

    // Fills the region (no outline, antialiased, source over); an empty region draws nothing.
    // The layer size is not needed: the region is in the layer's own coordinates.
    void paint(QPainter &painter, QSizeF size) const;

private:
    Region _path;
    bool _nightMode = false;
};

} // namespace lumara
