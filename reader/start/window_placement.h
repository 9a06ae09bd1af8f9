#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace lumara {

// Where the main window goes on the screens it has.

// The height of a page over its width (the printed page, 1000 x 1620).
inline constexpr double kPageAspect = 1.62;
// The share of the screen's free height the window takes at first start.
inline constexpr double kFirstStartHeightShare = 0.9;

// The window's size at first start on a screen whose free area is `available`: 90 % of its
// height, a page's proportions, never wider than the free area.
QSize firstStartSize(QSize available);

// The window's frame `frame` brought onto the screens (their free areas, the primary first):
// a frame larger than the free area of the screen it is on (or of the primary screen) is made
// to fit it, and a frame on no screen is moved onto the screen nearest to it, the primary when
// in doubt. A frame that fits where it is stays as it is.
QRect placedOnScreens(QRect frame, const QList<QRect> &available);

} // namespace lumara
