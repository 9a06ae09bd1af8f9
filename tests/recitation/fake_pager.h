#pragma once

#include "reader/pages/page_navigator.h"

#include <QObject>
#include <QStringList>

namespace lumara {

class PageChangeHandler;
struct Setting;

// A pager without pictures: a turn is recorded ("next" or "previous") and, when a page lies
// in that direction, reports the new page index to the page-change handler at the next turn
// of the event loop, as the real pager does halfway through its animation.
class FakePager : public PageNavigator {
public:
    explicit FakePager(Setting &setting) : _setting(setting) { }

    void setHandler(PageChangeHandler *handler) { _handler = handler; }

    void animateToNextPage() override;
    void animateToPreviousPage() override;
    // Recorded as "jump PAGE"; reported like a turn unless it is the page shown.
    void jumpToPage(int pageIndex) override;

    QStringList turns;

private:
    void turnTo(std::int64_t page);

    Setting &_setting;
    PageChangeHandler *_handler = nullptr;
    QObject _context;
};

} // namespace lumara
