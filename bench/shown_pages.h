#pragma once

#include "reader/pages/quran_page_view.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <QEvent>
#include <QPointF>
#include <QSize>
#include <memory>
#include <vector>

namespace lumara {

class PagerBenchAssets;

// A pager as the reader shows it in a window of the given size, with the given view fit and
// bars covering `coveredMargin` pixels at the top and the bottom, on a page whose neighbours
// are rendered (`ready` tells whether they were in time).
struct ShownPages {
    ShownPages(const PagerBenchAssets &assets, int page, QSize window, ViewFit fit = ViewFit::width,
               int coveredMargin = 0);

    bool waitUntilPrepared();
    // Built pages inside the window without their image, among the `reach` pages on either
    // side of the current one.
    int unrenderedInView(int reach) const;
    void mouse(QEvent::Type type, QPointF position, Qt::MouseButton button, Qt::MouseButtons buttons);

    Setting setting;
    ReaderState state;
    std::unique_ptr<QuranPageView> view;
    bool ready = false;
};

// The value below which `fraction` of the values lie.
double percentile(std::vector<double> values, double fraction);

} // namespace lumara
