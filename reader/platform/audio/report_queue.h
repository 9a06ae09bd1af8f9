#pragma once

#include <deque>
#include <functional>

namespace lumara {

// Emits the player's report signals one after the other in the order they were made. Qt emits
// a signal at once, so a slot that commands the player would otherwise emit the next report
// to every receiver before the earlier report reached the receivers after it. A report made
// while another is being emitted waits until that emission is over, so that every receiver
// sees all reports in the same order. While the queue is held, reports wait too: the player
// holds it while it changes its model and gives the engine its commands, and emits the
// reports when the change is complete.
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
    void post(std::function<void()> emission);
    void clear();

private:
    void deliverPending();

    std::deque<std::function<void()>> _pending;
    int _holds = 0;
    bool _delivering = false;
};

} // namespace lumara
