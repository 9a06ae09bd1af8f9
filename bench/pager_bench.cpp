// Pager benchmarks, driven by synthetic events on the offscreen platform:
// - PageTurnShowsPreparedPage: once the neighbours are prepared, an animated page turn never
//   shows a page whose image is not rendered (counter unrendered_frames, target 0);
// - DragFrameTime: paint time of every frame while a page is dragged with the mouse
//   (counters median_ms, p95_ms; target median at most 16 ms);
// - MemoryAfterPaging: resident memory after paging through 100 typeset pages (rss_mb,
//   target at most 250 MB); skipped without the typeset assets;
// - RenderPage: one page image drawn from its SVG file off screen, at the window width and at
//   twice that (a HiDPI screen), the work done off the UI thread for every new page.
#include "bench_start.h"
#include "pager_bench_assets.h"
#include "shown_pages.h"

#include "reader/pages/page_image.h"
#include "reader/pages/page_image_key.h"
#include "reader/pages/page_image_renderer.h"
#include "reader/pages/page_item.h"
#include "reader/pages/quran_page_view.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace lumara {
namespace {

constexpr int kWindowWidth = 620;
constexpr int kWindowHeight = 1000;

void PageTurnShowsPreparedPage(benchmark::State &state)
{
    const PagerBenchAssets assets;
    ShownPages pager(assets, 0, QSize(kWindowWidth, kWindowHeight));
    measureTurns(state, pager, 30, 2, [&] { pager.view->animateToNextPage(); });
    if (!pager.ready)
        state.SkipWithError("the neighbouring pages were not prepared in time");
    state.SetLabel(assets.typeset() ? "typeset pages" : "made-up pages");
}
BENCHMARK(PageTurnShowsPreparedPage)->Iterations(20)->Unit(benchmark::kMillisecond);

void DragFrameTime(benchmark::State &state)
{
    const PagerBenchAssets assets;
    ShownPages pager(assets, 10, QSize(kWindowWidth, kWindowHeight));
    if (!pager.ready) {
        state.SkipWithError("the pages were not rendered in time");
        return;
    }
    const QPointF start(kWindowWidth / 2.0, kWindowHeight / 2.0);
    pager.mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    std::vector<double> frameMs;
    double offset = 0.0;
    double step = 14.0;
    for (auto _ : state) {
        // Back and forth across the halfway points on either side of the page.
        offset += step;
        if (std::abs(offset) > 0.9 * kWindowWidth)
            step = -step;
        QElapsedTimer clock;
        clock.start();
        pager.mouse(QEvent::MouseMove, start + QPointF(offset, 0), Qt::NoButton, Qt::LeftButton);
        pager.view->repaint();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        frameMs.push_back(ms);
        QCoreApplication::processEvents(); // finished renders arrive between frames
    }
    pager.mouse(QEvent::MouseButtonRelease, start + QPointF(offset, 0), Qt::LeftButton, Qt::NoButton);
    state.counters["median_ms"] = percentile(frameMs, 0.5);
    state.counters["p95_ms"] = percentile(frameMs, 0.95);
    state.counters["max_ms"] = percentile(frameMs, 1.0);
    state.SetLabel(assets.typeset() ? "typeset pages" : "made-up pages");
}
BENCHMARK(DragFrameTime)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

double residentMegabytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0.0;
}

void MemoryAfterPaging(benchmark::State &state)
{
    if (PagerBenchAssets::typesetFolder().isEmpty()) {
        state.SkipWithError("no typeset assets (run lumara-tool typeset, or set LUMARA_ASSETS)");
        return;
    }
    const PagerBenchAssets assets;
    for (auto _ : state) {
        ShownPages pager(assets, 100, QSize(kWindowWidth, kWindowHeight));
        for (int page = 101; page <= 200; ++page) {
            pager.view->jumpToPage(page);
            if (!pager.waitUntilPrepared()) {
                state.SkipWithError("a page was not rendered in time");
                return;
            }
        }
        state.counters["rss_mb"] = residentMegabytes("VmRSS:");
        state.counters["peak_rss_mb"] = residentMegabytes("VmHWM:");
        state.counters["cached_renders"] = pager.view->renderer().renderedCount();
    }
}
BENCHMARK(MemoryAfterPaging)->Iterations(1)->Unit(benchmark::kSecond);

void RenderPage(benchmark::State &state)
{
    const PagerBenchAssets assets;
    const PageImageKey key {QStringLiteral("hafs"), 20, int(state.range(0)), 1.0, false};
    const QString file = QDir(assets.folder()).filePath(key.assetPath());
    for (auto _ : state) {
        const PageImage image = renderPageImage(file, key);
        if (image.failed()) {
            state.SkipWithError(qPrintable(image.error));
            return;
        }
        benchmark::DoNotOptimize(image.image.constBits());
    }
    state.SetLabel(assets.typeset() ? "typeset pages" : "made-up pages");
}
BENCHMARK(RenderPage)->Arg(kWindowWidth)->Arg(2 * kWindowWidth)->Unit(benchmark::kMillisecond);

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
