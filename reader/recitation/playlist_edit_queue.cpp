#include "reader/recitation/playlist_edit_queue.h"

#include <QTimer>

namespace lumara {

// Suspends the requesting edit until the running one hands the queue over to it.
class PlaylistEditQueue::Turn {
public:
    explicit Turn(PlaylistEditQueue &queue) : _queue(queue) { }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) { _queue._waiting.push_back(waiter); }
    void await_resume() const
    {
        if (_queue._destroyed)
            throw ObjectGone {};
    }

private:
    PlaylistEditQueue &_queue;
};

// Hands the queue over when an edit ends, also when it ends with a failure, unless the queue
// went first.
class PlaylistEditQueue::Release {
public:
    explicit Release(PlaylistEditQueue &queue) : _queue(queue), _alive(queue._lifetime.watch()) { }
    Release(const Release &) = delete;
    Release &operator=(const Release &) = delete;
    ~Release()
    {
        if (_alive.alive())
            _queue.handOver();
    }

private:
    PlaylistEditQueue &_queue;
    Lifetime::Watch _alive;
};

PlaylistEditQueue::~PlaylistEditQueue()
{
    _destroyed = true;
    while (!_waiting.empty()) {
        const std::coroutine_handle<> edit = _waiting.front();
        _waiting.pop_front();
        edit.resume();
    }
}

QCoro::Task<> PlaylistEditQueue::run(std::function<QCoro::Task<>()> edit)
{
    if (_busy)
        co_await Turn(*this);
    else
        _busy = true;
    Release release(*this);
    co_await edit();
}

void PlaylistEditQueue::handOver()
{
    if (_waiting.empty()) {
        _busy = false;
        return;
    }
    // The queue stays busy: the next edit owns it from now on, and leaves the waiting line
    // when it starts.
    QTimer::singleShot(0, &_handOverContext, [this] {
        const std::coroutine_handle<> next = _waiting.front();
        _waiting.pop_front();
        next.resume();
    });
}

} // namespace lumara
