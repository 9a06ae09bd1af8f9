#pragma once

#include "fake_audio_backend.h"

#include "reader/platform/lifetime.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <coroutine>
#include <deque>
#include <functional>
#include <vector>

namespace lumara {

// The fake engine, but every queue edit (and every load, which comes after the edits asked
// for before it) completes a moment later, as a real engine's do: the reader's edits then
// wait at each operation and can overlap with other work. An edit still
// waiting when the engine is destroyed ends with ObjectGone, as the real engine's do.
//
// By default a moment is a millisecond. Given `turns`, a moment is instead as many turns of
// the event loop as it returns for that command (0: the command completes at once), also for
// pause and resume: replies then come in an order that depends only on what `turns` returns.
class SlowAudioBackend : public FakeAudioBackend {
public:
    using Turns = std::function<int()>;

    explicit SlowAudioBackend(Turns turns = {}) : _turns(std::move(turns)) { }

    ~SlowAudioBackend() override
    {
        _destroyed = true;
        while (!_inTurn.empty()) {
            const std::coroutine_handle<> edit = _inTurn.back().edit;
            _inTurn.pop_back();
            edit.resume();
        }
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
    QCoro::Task<> setPaused(bool paused) override
    {
        if (_turns)
            co_await Moment {*this};
        co_await FakeAudioBackend::setPaused(paused);
    }
    QCoro::Task<> setVolume(double volume) override
    {
        if (_turns)
            co_await Moment {*this};
        co_await FakeAudioBackend::setVolume(volume);
    }
    QCoro::Task<> setSpeed(double speed) override
    {
        if (_turns)
            co_await Moment {*this};
        co_await FakeAudioBackend::setSpeed(speed);
    }

private:
    static constexpr std::chrono::milliseconds kDelay {1};

    // Suspends an edit for a moment; throws ObjectGone when the engine went meanwhile.
    struct Moment {
        SlowAudioBackend &engine;
        int turns = engine._turns ? engine._turns() : -1;

        // Commands complete in the order they were given, as an engine carries them out.
        bool await_ready() const noexcept { return turns == 0 && engine._inTurn.empty(); }
        void await_suspend(std::coroutine_handle<> edit)
        {
            if (turns < 0) {
                engine._waiting.push_back(edit);
                QTimer::singleShot(kDelay, &engine._timers, [waiting = &engine._waiting, edit] {
                    std::erase(*waiting, edit);
                    edit.resume();
                });
                return;
            }
            engine._inTurn.push_back({edit, turns});
            if (engine._inTurn.size() == 1)
                engine.nextTurn();
        }
        void await_resume() const
        {
            if (engine._destroyed)
                throw ObjectGone {};
        }
    };

    // A command waiting for its turns, behind those given before it.
    struct InTurn {
        std::coroutine_handle<> edit;
        int turns;
    };

    // One turn of the event loop for the first command in line; it completes when its turns
    // are used up, and the next one's turns start.
    void nextTurn()
    {
        QTimer::singleShot(0, &_timers, [this] {
            if (_inTurn.empty())
                return;
            if (--_inTurn.front().turns > 0) {
                nextTurn();
                return;
            }
            const std::coroutine_handle<> edit = _inTurn.front().edit;
            _inTurn.pop_front();
            if (!_inTurn.empty())
                nextTurn();
            edit.resume();
        });
    }

    Turns _turns;
    std::deque<InTurn> _inTurn;
    bool _destroyed = false;
    std::vector<std::coroutine_handle<>> _waiting;
    // Receiver of the moments' timers: destroying the engine drops those not yet due.
    QObject _timers;
};

} // namespace lumara
