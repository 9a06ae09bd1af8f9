#pragma once

#include "reader/platform/lifetime.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <coroutine>
#include <deque>
#include <functional>

namespace lumara {

// Runs playlist edits one at a time, in the order they were requested. An edit requested while
// another runs waits for it (and for every edit queued before it) to end, successfully or not,
// and then starts at the next turn of the event loop, so that whoever awaited the finished
// edit carries on first. Edits still waiting when the queue is destroyed end with ObjectGone.
class PlaylistEditQueue {
public:
    PlaylistEditQueue() = default;
    ~PlaylistEditQueue();
    PlaylistEditQueue(const PlaylistEditQueue &) = delete;
    PlaylistEditQueue &operator=(const PlaylistEditQueue &) = delete;

    // Completes with the outcome of `edit` once it has run.
    QCoro::Task<> run(std::function<QCoro::Task<>()> edit);

    // An edit runs or waits.
    bool busy() const { return _busy; }

private:
    class Turn;
    class Release;

    void handOver();

    bool _busy = false;
    // Set by the destructor: the waiting edits are resumed to end.
    bool _destroyed = false;
    // Edits waiting for their turn; the first may have been handed the queue already, its
    // start waiting for the next turn of the event loop.
    std::deque<std::coroutine_handle<>> _waiting;
    Lifetime _lifetime;
    // Receiver of the queued hand-overs: destroying the queue drops those not yet delivered.
    QObject _handOverContext;
};

} // namespace lumara
