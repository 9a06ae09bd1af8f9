#pragma once

#include "reader/state/setting.h"

#include <QRectF>
#include <QSizeF>

namespace lumara {

// How the pager places its pages in a window: one page per window width, or, when whole pages
// are fitted into a window wider than tall where each page of two side by side would still be
// kSmallestSpreadPageWidth wide, a facing-page spread as a printed mushaf opens (page index 2s
// on the right, 2s + 1 on the left of spread s).
//
// The pager scrolls over slots, a page or a spread each, one window width apart (or as far
// apart as zoomed pages are wide): slot 0 at the right end. Pages are drawn at one width: the window's width (fit
// width), or the largest at which the slot's pages fit side by side into the window between its covered margins (fit
// page); a zoom factor of 1 to 3 enlarges either.
struct PageArrangement {
    static constexpr double kMinimumZoom = 1.0;
    static constexpr double kMaximumZoom = 3.0;
    // Logical pixels: narrower pages are hard to read, so the window shows one page instead.
    static constexpr double kSmallestSpreadPageWidth = 450.0;

    bool spread = false;
    // The width at which every page is drawn, in logical pixels.
    int pageWidth = 0;
    // The window's size.
    QSizeF window;

    // Arranges pages of height over width aspectRatio in a window whose top and bottom
    // margins are covered by the bars.
    static PageArrangement arrange(QSizeF window, ViewFit fit, double aspectRatio, double zoom, int coveredTop,
                                   int coveredBottom);

    int pagesPerSlot() const { return spread ? 2 : 1; }
    int slotCount() const;
    int lastSlot() const { return slotCount() - 1; }
    int slotOf(int pageIndex) const { return spread ? pageIndex / 2 : pageIndex; }
    // The right-hand (first) page of a slot; with a spread, its left page is the next one.
    int firstPageOf(int slot) const { return spread ? 2 * slot : slot; }
    int lastPageOf(int slot) const { return firstPageOf(slot) + pagesPerSlot() - 1; }
    // Width of a slot's pages side by side.
    int contentWidth() const { return pagesPerSlot() * pageWidth; }
    // How far apart slots lie: a window width, or the width of pages wider than the window.
    double slotSpacing() const;
    // How far the pages can be moved sideways from the centre when wider than the window.
    double panLimit() const;
    // Where a page lies when the pager has scrolled to scroll (in slots) and the pages are
    // moved sideways by pan pixels (positive: to the right). The rectangle is as tall as the
    // window; the page image lies inside it.
    QRectF pageRect(int pageIndex, double scroll, double pan) const;
};

} // namespace lumara
