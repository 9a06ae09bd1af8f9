#include "reader/start/first_paint_reporter.h"

#include "reader/pages/page_item.h"
#include "reader/pages/quran_page_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>

namespace lumara {

FirstPaintReporter::FirstPaintReporter(QuranPageView &pager, ProcessClock processClock, bool quit, QObject *parent)
    : QObject(parent), pager_(pager), processClock_(processClock), quit_(quit)
{
    QCoreApplication::instance()->installEventFilter(this);
}

FirstPaintReporter::~FirstPaintReporter()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool FirstPaintReporter::eventFilter(QObject *watched, QEvent *event)
{
    if (!reported_ && event->type() == QEvent::Paint) {
        const auto *item = qobject_cast<PageItem *>(watched);
        if (item && item->parent() == &pager_ && item->pageIndex() == pager_.currentPage()
            && item->imageReady()) {
            reported_ = true;
            // The item paints its image as soon as this filter returns.
            QTimer::singleShot(0, this, &FirstPaintReporter::report);
        }
    }
    return QObject::eventFilter(watched, event);
}

void FirstPaintReporter::report()
{
    QCoreApplication::instance()->removeEventFilter(this);
    std::printf("lumara: first page painted after %lld ms\n", static_cast<long long>(processClock_.elapsedMilliseconds()));
    std::fflush(stdout);
    if (quit_)
        QCoreApplication::quit();
}

} // namespace lumara
