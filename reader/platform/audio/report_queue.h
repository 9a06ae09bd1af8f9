#pragma once

#include <deque>
#include <functional>

namespace lumara {

// Delivers reports one after the other in the order they were made. A report made while
// another is being delivered (by a handler that commands the player) waits until that
// delivery is over, so that every subscriber sees all reports in the same order. While the
// queue is held, reports wait too: the player holds it while it changes its model and gives
// the engine its commands, and delivers the reports when the change is complete.
class ReportQueue {
public:
    class Hold {
    public:
        explicit Hold(ReportQueue *queue);
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
        ~Hold();

    private:
        ReportQueue *_queue;
    };

    [[nodiscard]] Hold hold();
    void post(std::function<void()> delivery);
    void clear();

private:
    void deliverPending();

    std::deque<std::function<void()>> _pending;
    int _holds = 0;
    bool _delivering = false;
};

} // namespace lumara
