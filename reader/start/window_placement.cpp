/*
 * Works out window rectangles from the free areas of the screens alone, without touching a window.
 * The first size comes from the free height; a stored frame is matched to the screen it shares
 * most area with, or else the nearest, then shrunk and shifted only as needed.
 */
#include "reader/start/window_placement.h"

#include <algorithm>
#include <cmath>

namespace lumara {

QSize firstStartSize(QSize available)
{
    // A free area of 1920 x 1000 gives height 900 and width 556 (900 / 1.62); a narrower area cuts
    // the width but leaves the height.
    const int height = int(std::lround(available.height() * kFirstStartHeightShare));
    const int width = int(std::lround(height / kPageAspect));
    return QSize(std::min(width, available.width()), height);
}

QRect placedOnScreens(QRect frame, const QList<QRect> &available)
{
    if (available.isEmpty())
        return frame;
    // The screen holding most of the frame; none: the one nearest to its centre.
    const auto overlap = [&frame](const QRect &area) {
        const QRect shared = area.intersected(frame);
        return qint64(shared.width()) * shared.height();
    };
    const auto distance = [&frame](const QRect &area) {
        const QPoint apart = area.center() - frame.center();
        return qint64(apart.x()) * apart.x() + qint64(apart.y()) * apart.y();
    };
    // On a tie max_element keeps the first, so the primary screen wins by being listed first.
    auto screen = std::max_element(available.begin(), available.end(),
                                   [&](const QRect &a, const QRect &b) { return overlap(a) < overlap(b); });
    if (overlap(*screen) == 0)
        screen = std::min_element(available.begin(), available.end(),
                                  [&](const QRect &a, const QRect &b) { return distance(a) < distance(b); });
    const QRect area = *screen;
    if (area.contains(frame))
        return frame;
    // Shrinking comes first: a frame larger than the area would give std::clamp a lower bound
    // above its upper one, which is undefined. The + 1 below is there because QRect::right() is
    // left + width - 1.
    QRect placed(frame.topLeft(), frame.size().boundedTo(area.size()));
    // Moved inside the area by as little as it takes.
    placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() - placed.height() + 1));
    return placed;
}

} // namespace lumara
