#pragma once

#include "reader/pages/page_navigator.h"

#include <QObject>
#include <QStringList>
#include <cstdint>

namespace lumara {

struct Setting;

// A pager without pictures, 400 wide: a turn is recorded ("next" or "previous") and, when a
// page lies in that direction, emits pageChanged with the new page index at the next turn of
// the event loop, as the real pager does halfway through its animation.
class FakePager : public QObject, public PageNavigator {
    Q_OBJECT
public:
    explicit FakePager(Setting &setting) : _setting(setting) { }

    void animateToNextPage() override;
    void animateToPreviousPage() override;
    double pageWidth() const override { return 400.0; }
    // Recorded as "jump PAGE"; reported like a turn unless it is the page shown.
    void jumpToPage(int pageIndex) override;

    QStringList turns;

signals:
    void pageChanged(int pageIndex);

private:
    void turnTo(std::int64_t page);

    Setting &_setting;
};

} // namespace lumara
