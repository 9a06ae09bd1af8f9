/*
 * Works out the spread and page width once in arrange(); the other methods derive slots, spacing
 * and page rectangles from them.
 */
#include "reader/pages/page_arrangement.h"

#include "reader/state/mushaf_tables.h"

#include <QtMath>
#include <algorithm>

namespace lumara {

PageArrangement PageArrangement::arrange(QSizeF window, ViewFit fit, double aspectRatio, double zoom, int coveredTop,
                                         int coveredBottom)
{
    PageArrangement arrangement;
    arrangement.window = window;
    zoom = std::clamp(zoom, kMinimumZoom, kMaximumZoom);
    // An aspect ratio of zero or less also ends here, before it is used as a divisor.
    if (fit == ViewFit::width || aspectRatio <= 0.0) {
        arrangement.pageWidth = qMax(1, qRound(window.width() * zoom));
        return arrangement;
    }
    const double height = qMax(1.0, window.height() - coveredTop - coveredBottom);
    // Two pages side by side only when each is still wide enough to read.
    arrangement.spread = window.width() > window.height()
        && std::min(window.width() / 2.0, height / aspectRatio) >= kSmallestSpreadPageWidth;
    // pagesPerSlot() depends on spread, so spread is set first. Rounding down keeps two pages
    // inside the window: 1001 pixels give 500 each, not 501.
    const double fitted = std::min(window.width() / arrangement.pagesPerSlot(), height / aspectRatio);
    arrangement.pageWidth = qMax(1, int(std::floor(fitted * zoom)));
    return arrangement;
}

int PageArrangement::slotCount() const
{
    // Rounds up so that an odd last page still has a slot.
    return spread ? (kPageCount + 1) / 2 : kPageCount;
}

double PageArrangement::panLimit() const
{
    return qMax(0.0, (contentWidth() - window.width()) / 2.0);
}

double PageArrangement::slotSpacing() const
{
    return qMax(window.width(), double(contentWidth()));
}

QRectF PageArrangement::pageRect(int pageIndex, double scroll, double pan) const
{
    const int slot = slotOf(pageIndex);
    // Slot s + 1 lies to the left of slot s.
    const double slotLeft = (scroll - slot) * slotSpacing();
    // Content 1500 wide in a window of 1000 starts at -250; panLimit() is 250, so panning fully
    // right brings its left edge to 0.
    const double contentLeft =
        slotLeft + (window.width() - contentWidth()) / 2.0 + std::clamp(pan, -panLimit(), panLimit());
    // The first page of a spread is its right-hand page.
    const bool rightOfSpread = spread && pageIndex == firstPageOf(slot);
    return QRectF(contentLeft + (rightOfSpread ? pageWidth : 0), 0, pageWidth, window.height());
}

} // namespace lumara
