#include "shown_pages.h"

#include "pager_bench_assets.h"

#include "reader/pages/page_item.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>

namespace lumara {

ShownPages::ShownPages(const PagerBenchAssets &assets, int page, QSize window, ViewFit fit, int coveredMargin)
{
    setting.page = page;
    setting.viewFit = fit;
    view = std::make_unique<QuranPageView>(setting, state, assets.folder());
    view->resize(window);
    if (coveredMargin > 0)
        view->setCoveredMargins(coveredMargin, coveredMargin);
    view->show();
    ready = QTest::qWaitForWindowExposed(view.get()) && waitUntilPrepared();
}

bool ShownPages::waitUntilPrepared()
{
    return QTest::qWaitFor([this] { return view->imagesReady(); }, 30000);
}

int ShownPages::unrenderedInView(int reach) const
{
    int count = 0;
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
    QApplication::sendEvent(view.get(), &event);
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(fraction * double(values.size())))];
}

} // namespace lumara
