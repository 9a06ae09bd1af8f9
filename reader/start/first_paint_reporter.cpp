/*
 * Filters the events of the whole application until the page or pages in the pager's current slot
 * have been painted with their images ready. Such paints collect page indexes in a set; once the
 * set covers the slot, a zero timer runs the report after the paint itself. The report takes the
 * filter off, prints if asked, emits the signal and may close the window.
 */
#include "reader/start/first_paint_reporter.h"

#include "reader/pages/page_item.h"
#include "reader/pages/quran_page_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace lumara {

namespace {

// Processor time used on the clock (this thread's or the process's), in milliseconds.
double cpuMilliseconds(clockid_t clock)
{
    // Seconds and nanoseconds are joined into one figure: 1 s and 250000000 ns give 1250.0.
    timespec time {};
    clock_gettime(clock, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

} // namespace

FirstPaintReporter::FirstPaintReporter(QuranPageView &pager, ProcessClock processClock, Output output, QObject *parent)
    : QObject(parent), _pager(pager), _processClock(processClock), _output(output)
{
    QCoreApplication::instance()->installEventFilter(this);
}

FirstPaintReporter::~FirstPaintReporter()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool FirstPaintReporter::eventFilter(QObject *watched, QEvent *event)
{
    if (!_reported && event->type() == QEvent::Paint) {
        const auto *item = qobject_cast<PageItem *>(watched);
        const PageArrangement &arrangement = _pager.arrangement();
        const int slot = _pager.currentSlot();
        if (item && item->parent() == &_pager && arrangement.slotOf(item->pageIndex()) == slot && item->imageReady())
            _painted.insert(item->pageIndex());
        // The pages painted before the pager was laid out may belong to another slot.
        const auto shown =
            std::count_if(_painted.begin(), _painted.end(), [&](int page) { return arrangement.slotOf(page) == slot; });
        // In a spread the first page's paint gives 1 of 2 and nothing happens; painting that page
        // again still gives 1, since the set holds an index once.
        if (shown == arrangement.pagesPerSlot()) {
            _reported = true;
            // The item paints its image as soon as this filter returns.
            QTimer::singleShot(0, this, &FirstPaintReporter::report);
        }
    }
    // The base class returns false, so the paint still reaches its item.
    return QObject::eventFilter(watched, event);
}

void FirstPaintReporter::report()
{
    // The work is done, so later events no longer pass through here.
    QCoreApplication::instance()->removeEventFilter(this);
    if (_output != Output::none) {
        std::printf("lumara: first page painted after %lld ms; pages shown: %d; cpu: %.1f ms on the ui thread, %.1f ms "
                    "in all\n",
                    static_cast<long long>(_processClock.elapsedMilliseconds()), _pager.arrangement().pagesPerSlot(),
                    cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID), cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID));
        // A piped stdout is buffered; the line has to be out before the window closes.
        std::fflush(stdout);
    }
    emit firstPagePainted();
    if (_output == Output::printAndQuit)
        _pager.window()->close();
}

} // namespace lumara
