// Facing-page spread benchmarks: whole pages in a 2560 x 1440 window, two pages side by side,
// driven by synthetic events on the offscreen platform:
// - SpreadTurnShowsPreparedPages: once the neighbouring spreads are prepared, an animated turn
//   never shows a page whose image is not rendered (counter unrendered_frames, target 0);
// - SpreadDragFrameTime: paint time of every frame while a spread is dragged with the mouse
//   (counters median_ms, p95_ms; target median at most 16 ms);
// - ZoomedSpreadDragFrameTime: the same for a spread zoomed to twice its size, moved sideways
//   and down.
#include "bench_start.h"
#include "pager_bench_assets.h"
#include "shown_pages.h"

#include "reader/pages/page_item.h"
#include "reader/pages/quran_page_view.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace lumara {
namespace {

constexpr int kWindowWidth = 2560;
constexpr int kWindowHeight = 1440;

// A pager fitting whole pages between the bars of the large window, on a spread whose
// neighbours are rendered.
struct ShownSpread : ShownPages {
    ShownSpread(const PagerBenchAssets &assets, int page)
        : ShownPages(assets, page, QSize(kWindowWidth, kWindowHeight), ViewFit::page, 56)
    {
        ready = ready && view->arrangement().spread;
    }
};

void SpreadTurnShowsPreparedPages(benchmark::State &state)
{
    const PagerBenchAssets assets;
    ShownSpread spread(assets, 0);
    measureTurns(state, spread, 15, 4, [&] { spread.view->turnForward(); });
    if (!spread.ready)
        state.SkipWithError("the neighbouring spreads were not prepared in time");
    state.SetLabel(assets.typeset() ? "typeset pages" : "made-up pages");
}
BENCHMARK(SpreadTurnShowsPreparedPages)->Iterations(20)->Unit(benchmark::kMillisecond);

// Drags back and forth for every iteration, along the axis given, with the pages zoomed.
void dragFrames(benchmark::State &state, double zoom, Qt::Orientation axis)
{
    const PagerBenchAssets assets;
    ShownSpread spread(assets, 20);
    spread.view->setZoom(zoom);
    if (!spread.ready || !spread.waitUntilPrepared()) {
        state.SkipWithError("the pages were not rendered in time");
        return;
    }
    const QPointF start(kWindowWidth / 2.0, kWindowHeight / 2.0);
    spread.mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    std::vector<double> frameMs;
    double offset = 0.0;
    double step = 24.0;
    const double reach = 0.9 * (axis == Qt::Horizontal ? kWindowWidth : kWindowHeight) / 2.0;
    for (auto _ : state) {
        // Back and forth across the halfway points on either side of the spread.
        offset += step;
        if (std::abs(offset) > reach)
            step = -step;
        const QPointF at = start + (axis == Qt::Horizontal ? QPointF(offset, 0) : QPointF(0, offset));
        QElapsedTimer clock;
        clock.start();
        spread.mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        spread.view->repaint();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        frameMs.push_back(ms);
        QCoreApplication::processEvents(); // finished renders arrive between frames
    }
    spread.mouse(QEvent::MouseButtonRelease, start + QPointF(offset, 0), Qt::LeftButton, Qt::NoButton);
    state.counters["median_ms"] = percentile(frameMs, 0.5);
    state.counters["p95_ms"] = percentile(frameMs, 0.95);
    state.counters["max_ms"] = percentile(frameMs, 1.0);
    state.SetLabel(assets.typeset() ? "typeset pages" : "made-up pages");
}

void SpreadDragFrameTime(benchmark::State &state)
{
    dragFrames(state, 1.0, Qt::Horizontal);
}
BENCHMARK(SpreadDragFrameTime)->UseManualTime()->Iterations(400)->Unit(benchmark::kMillisecond);

void ZoomedSpreadDragFrameTime(benchmark::State &state)
{
    dragFrames(state, 2.0, Qt::Vertical);
}
BENCHMARK(ZoomedSpreadDragFrameTime)->UseManualTime()->Iterations(400)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lumara

int main(int argc, char **argv)
{
    lumara::bench::runWithOwnTemporaryFolder();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return lumara::bench::runBenchmarks(argc, argv);
}
