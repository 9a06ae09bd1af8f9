#pragma once

namespace lumara {

// What recitation needs of the pager: animated page turns, a jump to the page where a pass of
// a range starts, and the width pages are drawn at. A turn takes 300 ms on the ease-in curve;
// the pager reports the page change when the animation passes its halfway point. A turn that
// has no page to go to (forward from the last page, backward from the first) does nothing.
class PageNavigator {
public:
    virtual ~PageNavigator() = default;

    virtual void animateToNextPage() = 0;
    virtual void animateToPreviousPage() = 0;
    // The width at which pages are drawn, which verse regions are made at.
    virtual double pageWidth() const = 0;
    // Moves to the page at once; reports it unless it is the page shown.
    virtual void jumpToPage(int pageIndex) = 0;
};

} // namespace lumara
