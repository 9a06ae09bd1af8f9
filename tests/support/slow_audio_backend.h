#pragma once

#include "fake_audio_backend.h"

#include "reader/platform/lifetime.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <coroutine>
#include <vector>

namespace lumara {

// The fake engine, but every queue edit (and every load, which comes after the edits asked
// for before it) completes a moment later, as a real engine's do: the reader's edits then
// wait at each operation and can overlap with other work. An edit still
// waiting when the engine is destroyed ends with ObjectGone, as the real engine's do.
class SlowAudioBackend : public FakeAudioBackend {
public:
    ~SlowAudioBackend() override
    {
        _destroyed = true;
        while (!_waiting.empty()) {
            const std::coroutine_handle<> edit = _waiting.back();
            _waiting.pop_back();
            edit.resume();
        }
    }

    QCoro::Task<> append(QList<PlaylistItem> items) override
    {
        co_await Moment {*this};
        co_await FakeAudioBackend::append(std::move(items));
    }
    QCoro::Task<> insert(int index, PlaylistItem item) override
    {
        co_await Moment {*this};
        co_await FakeAudioBackend::insert(index, std::move(item));
    }
    QCoro::Task<> remove(int index) override
    {
        co_await Moment {*this};
        co_await FakeAudioBackend::remove(index);
    }
    QCoro::Task<> clear() override
    {
        co_await Moment {*this};
        co_await FakeAudioBackend::clear();
    }
    // After the edits asked for before it, as an engine carries out commands in order.
    QCoro::Task<> load(int index, bool paused) override
    {
        co_await Moment {*this};
        co_await FakeAudioBackend::load(index, paused);
    }

private:
    static constexpr std::chrono::milliseconds kDelay {1};

    // Suspends an edit for kDelay; throws ObjectGone when the engine went meanwhile.
    struct Moment {
        SlowAudioBackend &engine;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> edit)
        {
            engine._waiting.push_back(edit);
            QTimer::singleShot(kDelay, &engine._timers, [waiting = &engine._waiting, edit] {
                std::erase(*waiting, edit);
                edit.resume();
            });
        }
        void await_resume() const
        {
            if (engine._destroyed)
                throw ObjectGone {};
        }
    };

    bool _destroyed = false;
    std::vector<std::coroutine_handle<>> _waiting;
    // Receiver of the moments' timers: destroying the engine drops those not yet due.
    QObject _timers;
};

} // namespace lumara
