#include "reader/recitation/playlist_edit_queue.h"

#include <QTimer>

namespace lumara {

// Suspends the requesting edit until the running one hands the queue over to it.
class PlaylistEditQueue::Turn {
public:
    explicit Turn(PlaylistEditQueue &queue) : queue_(queue) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) { queue_.waiting_.push_back(waiter); }
    void await_resume() const
    {
        if (queue_.destroyed_)
            throw ObjectGone{};
    }

private:
    PlaylistEditQueue &queue_;
};

// Hands the queue over when an edit ends, also when it ends with a failure, unless the queue
// went first.
class PlaylistEditQueue::Release {
public:
    explicit Release(PlaylistEditQueue &queue) : queue_(queue), alive_(queue.lifetime_.watch()) {}
    Release(const Release &) = delete;
    Release &operator=(const Release &) = delete;
    ~Release()
    {
        if (alive_.alive())
            queue_.handOver();
    }

private:
    PlaylistEditQueue &queue_;
    Lifetime::Watch alive_;
};

PlaylistEditQueue::~PlaylistEditQueue()
{
    destroyed_ = true;
    while (!waiting_.empty()) {
        const std::coroutine_handle<> edit = waiting_.front();
        waiting_.pop_front();
        edit.resume();
    }
}

QCoro::Task<> PlaylistEditQueue::run(std::function<QCoro::Task<>()> edit)
{
    if (busy_)
        co_await Turn(*this);
    else
        busy_ = true;
    Release release(*this);
    co_await edit();
}

void PlaylistEditQueue::handOver()
{
    if (waiting_.empty()) {
        busy_ = false;
        return;
    }
    // The queue stays busy: the next edit owns it from now on, and leaves the waiting line
    // when it starts.
    QTimer::singleShot(0, &handOverContext_, [this] {
        const std::coroutine_handle<> next = waiting_.front();
        waiting_.pop_front();
        next.resume();
    });
}

} // namespace lumara
