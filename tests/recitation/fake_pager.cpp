#include "fake_pager.h"

#include "reader/pages/page_change_handler.h"
#include "reader/state/mushaf_tables.h"
#include "reader/state/setting.h"

#include <QTimer>

namespace lumara {

void FakePager::animateToNextPage()
{
    turns << QStringLiteral("next");
    if (setting_.page < kLastPageIndex)
        turnTo(setting_.page + 1);
}

void FakePager::animateToPreviousPage()
{
    turns << QStringLiteral("previous");
    if (setting_.page > 0)
        turnTo(setting_.page - 1);
}

void FakePager::turnTo(std::int64_t page)
{
    QTimer::singleShot(0, &context_, [this, page] {
        if (handler_)
            handler_->pageChanged(page);
    });
}

} // namespace lumara
