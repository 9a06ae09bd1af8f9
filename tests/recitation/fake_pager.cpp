/*
 * Records every request, even at the first or last page, where no signal follows, and leaves the
 * setting's page as it is: the signal is queued, so listeners hear of the turn after the caller
 * has returned.
 */
#include "fake_pager.h"

#include "reader/state/mushaf_tables.h"
#include "reader/state/setting.h"

#include <QTimer>

namespace lumara {

void FakePager::animateToNextPage()
{
    turns << QStringLiteral("next");
    if (_setting.page < kLastPageIndex)
        turnTo(_setting.page + 1);
}

void FakePager::animateToPreviousPage()
{
    turns << QStringLiteral("previous");
    if (_setting.page > 0)
        turnTo(_setting.page - 1);
}

void FakePager::jumpToPage(int pageIndex)
{
    turns << QStringLiteral("jump %1").arg(pageIndex);
    if (pageIndex != _setting.page)
        turnTo(pageIndex);
}

void FakePager::turnTo(std::int64_t page)
{
    QTimer::singleShot(0, this, [this, page] { emit pageChanged(int(page)); });
}

} // namespace lumara
