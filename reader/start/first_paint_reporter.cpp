#include "reader/start/first_paint_reporter.h"

#include "reader/pages/page_item.h"
#include "reader/pages/quran_page_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>

namespace lumara {

FirstPaintReporter::FirstPaintReporter(QuranPageView &pager, ProcessClock processClock, bool quit, QObject *parent)
    : QObject(parent), _pager(pager), _processClock(processClock), _quit(quit)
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
        if (item && item->parent() == &_pager && item->pageIndex() == _pager.currentPage() && item->imageReady()) {
            _reported = true;
            // The item paints its image as soon as this filter returns.
            QTimer::singleShot(0, this, &FirstPaintReporter::report);
        }
    }
    return QObject::eventFilter(watched, event);
}

void FirstPaintReporter::report()
{
    QCoreApplication::instance()->removeEventFilter(this);
    std::printf("lumara: first page painted after %lld ms\n",
                static_cast<long long>(_processClock.elapsedMilliseconds()));
    std::fflush(stdout);
    if (_quit)
        QCoreApplication::quit();
}

} // namespace lumara
