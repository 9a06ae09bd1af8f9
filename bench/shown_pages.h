#pragma once

#include "reader/pages/quran_page_view.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <QEvent>
#include <QPointF>
#include <QSize>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

namespace lumara {

class PagerBenchAssets;

// A pager as the reader shows it: filling a window of the given size (the pager a child of the
// window, painted with it), with the given view fit and bars covering `coveredMargin` pixels at
// the top and the bottom, on a page whose neighbours are rendered (`ready` tells whether they
// were in time). Resizing the window resizes the pager.
struct ShownPages {
    ShownPages(const PagerBenchAssets &assets, int page, QSize size, ViewFit fit = ViewFit::width,
               int coveredMargin = 0);

    bool waitUntilPrepared();
    // Built pages inside the window without their image, among the `reach` pages on either
    // side of the current one.
    int unrenderedInView(int reach) const;
    void mouse(QEvent::Type type, QPointF position, Qt::MouseButton button, Qt::MouseButtons buttons);

    Setting setting;
    ReaderState state;
    std::unique_ptr<QWidget> window;
    QuranPageView *view = nullptr; // owned by the window
    bool ready = false;
};

// Turns forward with `turn` once per iteration, counting the frames of each turn that show a
// page inside the window without its image (`reach` pages on either side of the current one),
// and waits after each turn until the neighbours are prepared again (not timed). Past the
// slot `lastSlot` it jumps back to the first page. Counters: unrendered_frames, frames_checked.
void measureTurns(benchmark::State &state, ShownPages &shown, int lastSlot, int reach,
                  const std::function<void()> &turn);

// The value below which `fraction` of the values lie.
double percentile(std::vector<double> values, double fraction);

} // namespace lumara
