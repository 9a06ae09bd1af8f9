// Large screens and deep zoom: a 3840 x 2160 window fitting whole pages between two 56 px
// bars (a facing-page spread), driven by calls and synthetic resizes on the offscreen platform.
// CPU figures are the process's CPU time (every thread), which other work on a shared machine
// disturbs less than the time on the clock; page faults are the process's minor faults, which
// cost much of that time on some machines. Under callgrind (`valgrind --tool=callgrind
// --instr-atstart=no`) only the measured steps are instrumented (of resizes and zooms, not a
// resize's last step), so its total is their instruction count, every thread included.
// - IdleOnZoomedPage: CPU used over two seconds of doing nothing once a zoomed spread (and a
//   page in fit width zoomed by 1.25^4 in a 1920 x 1080 window) is drawn (cpu_percent, and
//   renders during the idle time, target 0 for both);
// - ResizeStep: one live resize step of 24 px of the spread until its visible pages are sharp
//   again, the next step right after (cpu_ms, faults; renders per step, draws, every render of
//   the run counted); then a last step to a size not seen before, until the neighbours are
//   prepared too (last_step_cpu_ms);
// - ZoomStepAtThree: from zoom 2.4 to 3 until the visible area is sharp and painted (cpu_ms,
//   wall_ms, faults). The pager keeps the last frame until then, for at most
//   QuranPageView::kZoomHoldMilliseconds; under callgrind, which runs the program some fifty
//   times slower, every step outlasts that and paints its stand-ins as a slow machine would:
//   to count what a native run does, count a build with that constant raised;
// - SpreadTurnsAtZoomThree: 100 turns of the zoomed spread, each waited for until its pages
//   are ready; the peak resident memory of the process (peak_rss_mb: run it on its own) and
//   renders per turn;
// - LoadAndRenderPage: a page image read, parsed and drawn at 1080 px, as on a first showing.
#include "pager_bench_assets.h"
#include "shown_pages.h"

#include "reader/pages/page_image.h"
#include "reader/pages/page_image_key.h"
#include "reader/pages/page_image_renderer.h"
#include "reader/pages/page_item.h"
#include "reader/pages/quran_page_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <sys/resource.h>
#include <vector>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace lumara {
namespace {

constexpr QSize kLargeWindow(3840, 2160);
constexpr int kBarHeight = 56;
constexpr int kWaitMilliseconds = 60000;

double processCpuMilliseconds()
{
    timespec time {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

long minorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The CPU time and page faults of a measured part; callgrind instruments the steps alone.
class Measured {
public:
    enum class Instrumented { no, yes };
    explicit Measured(Instrumented instrumented = Instrumented::yes) : _instrumented(instrumented)
    {
        if (_instrumented == Instrumented::yes)
            CALLGRIND_START_INSTRUMENTATION;
        _faults = minorFaults();
        _cpu = processCpuMilliseconds();
    }
    // Ends the part: its CPU milliseconds; faults() then tells its faults.
    double stop()
    {
        _cpu = processCpuMilliseconds() - _cpu;
        _faults = minorFaults() - _faults;
        if (_instrumented == Instrumented::yes)
            CALLGRIND_STOP_INSTRUMENTATION;
        return _cpu;
    }
    double faults() const { return double(_faults); }

private:
    Instrumented _instrumented;
    double _cpu = 0.0;
    long _faults = 0;
};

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

// Whether the pages of the visible slot show their own images (not a stand-in).
bool visibleSlotSharp(const QuranPageView &view)
{
    const int slot = view.currentSlot();
    for (int page = view.arrangement().firstPageOf(slot); page <= view.arrangement().lastPageOf(slot); ++page) {
        const PageItem *item = view.pageItem(page);
        if (!item || !item->imageReady())
            return false;
    }
    return true;
}

// Waits until the visible slot is sharp, and its last images are painted. It wakes at each
// image the renderer finishes (QTest::qWaitFor looks only every 10 ms, which would add up to
// 10 ms to a step's time on the clock).
bool waitUntilSharp(const QuranPageView &view)
{
    if (!visibleSlotSharp(view)) {
        QEventLoop loop;
        QTimer::singleShot(kWaitMilliseconds, &loop, &QEventLoop::quit);
        QObject::connect(&view.renderer(), &PageImageRenderer::rendered, &loop, [&view, &loop] {
            if (visibleSlotSharp(view))
                loop.quit();
        });
        // Images taken from the cache are not announced: a timer looks now and then too.
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &loop, [&view, &loop] {
            if (visibleSlotSharp(view))
                loop.quit();
        });
        look.start(10);
        loop.exec();
    }
    QCoreApplication::processEvents(); // the paint the last image asked for
    return visibleSlotSharp(view);
}

struct LargeSpread : ShownPages {
    explicit LargeSpread(const PagerBenchAssets &assets, int page = 20)
        : ShownPages(assets, page, kLargeWindow, ViewFit::page, kBarHeight)
    {
    }
};

void idleCpu(benchmark::State &state, ShownPages &shown)
{
    // Measured even when the pages never become sharp: that is a fault this measure shows.
    const bool sharp = QTest::qWaitFor([&shown] { return visibleSlotSharp(*shown.view); }, 10000);
    state.SetLabel(sharp ? "sharp" : "never sharp");
    QTest::qWait(500); // whatever was asked for last settles
    for (auto _ : state) {
        const int rendersBefore = shown.view->renderer().renderedCount();
        const double before = processCpuMilliseconds();
        QTest::qWait(2000);
        const double used = processCpuMilliseconds() - before;
        state.counters["cpu_percent"] = used / 2000.0 * 100.0;
        state.counters["renders"] = shown.view->renderer().renderedCount() - rendersBefore;
    }
}

void IdleOnZoomedSpread(benchmark::State &state)
{
    const PagerBenchAssets assets;
    LargeSpread spread(assets);
    spread.view->setZoom(3.0);
    idleCpu(state, spread);
}
BENCHMARK(IdleOnZoomedSpread)->Iterations(1)->Unit(benchmark::kSecond);

void IdleOnZoomedWidth(benchmark::State &state)
{
    const PagerBenchAssets assets;
    ShownPages pager(assets, 20, QSize(1920, 1080), ViewFit::width);
    for (int step = 0; step < 4; ++step)
        pager.view->setZoom(pager.view->zoom() * QuranPageView::kZoomStep);
    idleCpu(state, pager);
}
BENCHMARK(IdleOnZoomedWidth)->Iterations(1)->Unit(benchmark::kSecond);

void ResizeStep(benchmark::State &state)
{
    const PagerBenchAssets assets;
    LargeSpread spread(assets);
    if (!spread.ready) {
        state.SkipWithError("the pages were not drawn in time");
        return;
    }
    std::vector<double> cpu;
    std::vector<double> faults;
    int step = 0;
    const int rendersBefore = spread.view->renderer().renderedCount();
    for (auto _ : state) {
        // Narrower and back, 24 px at a time, as a window edge dragged slowly.
        const int offset = 24 * ((step % 20) < 10 ? (step % 10) + 1 : 10 - (step % 10) - 1);
        ++step;
        Measured measured;
        spread.window->resize(kLargeWindow.width() - offset, kLargeWindow.height() - offset / 2);
        const bool sharp = waitUntilSharp(*spread.view);
        const double used = measured.stop();
        if (!sharp) {
            state.SkipWithError("the pages were not drawn in time");
            return;
        }
        cpu.push_back(used);
        faults.push_back(measured.faults());
        state.SetIterationTime(used / 1000.0);
    }
    state.counters["cpu_ms"] = percentile(cpu, 0.5);
    state.counters["least_cpu_ms"] = percentile(cpu, 0.0);
    state.counters["faults"] = percentile(faults, 0.5);
    state.counters["draws"] = double(spread.view->renderer().renderedCount() - rendersBefore) / double(cpu.size());
    // A last step, to a size not seen before, until everything the pager prepares at a size
    // is ready: the neighbours too.
    Measured last(Measured::Instrumented::no);
    spread.window->resize(kLargeWindow.width() - 12, kLargeWindow.height() - 6);
    const bool prepared = waitUntilSharp(*spread.view) && spread.waitUntilPrepared();
    state.counters["last_step_cpu_ms"] = last.stop();
    if (!prepared)
        state.SkipWithError("the neighbours were not prepared in time");
}
BENCHMARK(ResizeStep)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void ZoomStepAtThree(benchmark::State &state)
{
    const PagerBenchAssets assets;
    LargeSpread spread(assets);
    std::vector<double> cpu;
    std::vector<double> wall;
    std::vector<double> faults;
    for (auto _ : state) {
        state.PauseTiming();
        spread.view->setZoom(3.0 / QuranPageView::kZoomStep);
        if (!waitUntilSharp(*spread.view) || !spread.waitUntilPrepared()) {
            state.SkipWithError("the pages were not drawn in time");
            return;
        }
        // Nothing drawn at zoom 3 before is at hand.
        spread.view->renderer().setCacheKilobytes(0);
        spread.view->renderer().setCacheKilobytes(PageImageRenderer::kCacheKilobytes);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        Measured measured;
        spread.view->setZoom(3.0);
        const bool sharp = waitUntilSharp(*spread.view);
        cpu.push_back(measured.stop());
        wall.push_back(double(clock.nsecsElapsed()) / 1e6);
        faults.push_back(measured.faults());
        if (!sharp) {
            state.SkipWithError("the pages were not drawn in time");
            return;
        }
        state.SetIterationTime(wall.back() / 1000.0);
    }
    state.counters["cpu_ms"] = percentile(cpu, 0.5);
    state.counters["least_cpu_ms"] = percentile(cpu, 0.0);
    state.counters["wall_ms"] = percentile(wall, 0.5);
    state.counters["least_wall_ms"] = percentile(wall, 0.0);
    state.counters["faults"] = percentile(faults, 0.5);
}
BENCHMARK(ZoomStepAtThree)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void SpreadTurnsAtZoomThree(benchmark::State &state)
{
    if (PagerBenchAssets::typesetFolder().isEmpty()) {
        state.SkipWithError("no typeset assets (run lumara-tool typeset, or set LUMARA_ASSETS)");
        return;
    }
    const PagerBenchAssets assets;
    for (auto _ : state) {
        LargeSpread spread(assets, 100);
        spread.view->setZoom(3.0);
        if (!waitUntilSharp(*spread.view)) {
            state.SkipWithError("the pages were not drawn in time");
            return;
        }
        const int rendersBefore = spread.view->renderer().renderedCount();
        for (int turn = 0; turn < 100; ++turn) {
            const double target = spread.view->currentSlot() + 1;
            spread.view->turnForward();
            if (!QTest::qWaitFor([&] { return spread.view->scrollPosition() == target; }, kWaitMilliseconds)
                || !waitUntilSharp(*spread.view)) {
                state.SkipWithError("a spread was not drawn in time");
                return;
            }
        }
        state.counters["peak_rss_mb"] = residentMegabytes("VmHWM:");
        state.counters["rss_mb"] = residentMegabytes("VmRSS:");
        state.counters["renders_per_turn"] = (spread.view->renderer().renderedCount() - rendersBefore) / 100.0;
    }
}
BENCHMARK(SpreadTurnsAtZoomThree)->Iterations(1)->Unit(benchmark::kSecond);

void LoadAndRenderPage(benchmark::State &state, const char *reading, int pageIndex)
{
    const PagerBenchAssets assets;
    if (!assets.typeset()) {
        state.SkipWithError("no typeset assets (run lumara-tool typeset, or set LUMARA_ASSETS)");
        return;
    }
    const PageImageKey key {QString::fromLatin1(reading), pageIndex, 1080, 1.0, false};
    const QString file = QDir(assets.folder()).filePath(key.assetPath());
    std::vector<double> cpu;
    for (auto _ : state) {
        const double before = processCpuMilliseconds();
        const PageImage image = renderPageImage(file, key);
        cpu.push_back(processCpuMilliseconds() - before);
        if (image.failed()) {
            state.SkipWithError(qPrintable(image.error));
            return;
        }
        benchmark::DoNotOptimize(image.image.constBits());
    }
    state.counters["cpu_ms"] = percentile(cpu, 0.5);
    state.counters["least_cpu_ms"] = percentile(cpu, 0.0);
}
BENCHMARK_CAPTURE(LoadAndRenderPage, hafs_3, "hafs", 2)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAndRenderPage, douri_585, "douri", 584)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lumara

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
