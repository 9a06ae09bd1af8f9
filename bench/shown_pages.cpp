/*
 * Shows a real pager in its own window and drives it for the benchmarks, by synthetic mouse events
 * or by a turn the caller supplies. Construction blocks until the images are rendered, and
 * measureTurns then alternates timed turns with untimed waits, gathering every timeout in `ready`.
 */
#include "shown_pages.h"

#include "pager_bench_assets.h"

#include "reader/pages/page_item.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>

namespace lumara {

ShownPages::ShownPages(const PagerBenchAssets &assets, int page, QSize size, ViewFit fit, int coveredMargin)
    : window(std::make_unique<QWidget>())
{
    setting.page = page;
    setting.viewFit = fit;
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    view = new QuranPageView(setting, state, assets.folder());
    layout->addWidget(view);
    window->resize(size);
    if (coveredMargin > 0)
        view->setCoveredMargins(coveredMargin, coveredMargin);
    window->show();
    // A window that is not exposed in time leaves `ready` false without waiting for images.
    ready = QTest::qWaitForWindowExposed(window.get()) && waitUntilPrepared();
}

bool ShownPages::waitUntilPrepared()
{
    // Runs the event loop while waiting, and gives false after 30 seconds.
    return QTest::qWaitFor([this] { return view->imagesReady(); }, 30000);
}

int ShownPages::unrenderedInView(int reach) const
{
    int count = 0;
    // Only the lower end is clamped: page 1 with a reach of 4 checks 0 to 5, and pages without an
    // item are skipped below.
    for (int page = std::max(0, view->currentPage() - reach); page <= view->currentPage() + reach; ++page) {
        const PageItem *item = view->pageItem(page);
        if (item && item->geometry().intersects(view->rect()) && !item->imageReady())
            ++count;
    }
    return count;
}

void ShownPages::mouse(QEvent::Type type, QPointF position, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, position, view->mapToGlobal(position), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

void measureTurns(benchmark::State &state, ShownPages &shown, int lastSlot, int reach,
                  const std::function<void()> &turn)
{
    int unrenderedFrames = 0;
    int frames = 0;
    for (auto _ : state) {
        if (shown.view->currentSlot() >= lastSlot) {
            state.PauseTiming();
            shown.view->jumpToPage(0);
            // The wait comes first in the condition so that it still runs once `ready` is false;
            // one timeout keeps it false.
            shown.ready = shown.waitUntilPrepared() && shown.ready;
            state.ResumeTiming();
        }
        const int target = shown.view->currentSlot() + 1;
        turn();
        while (shown.view->scrollPosition() != double(target)) {
            QTest::qWait(1);
            // Samples about every millisecond, so a page that stays unrendered counts again at
            // each sample.
            unrenderedFrames += shown.unrenderedInView(reach);
            ++frames;
        }
        state.PauseTiming();
        shown.ready = shown.waitUntilPrepared() && shown.ready; // the next turn comes a while later
        state.ResumeTiming();
    }
    state.counters["unrendered_frames"] = unrenderedFrames;
    state.counters["frames_checked"] = frames;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // With 20 values, 0.5 picks index 10, and 1.0 gives 20, held to the last index, 19.
    return values[std::min(values.size() - 1, std::size_t(fraction * double(values.size())))];
}

} // namespace lumara
