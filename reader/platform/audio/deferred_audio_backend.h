#pragma once

#include "reader/platform/audio/audio_backend.h"

#include <coroutine>
#include <deque>
#include <functional>
#include <memory>

namespace lumara {

// An engine made later than the player that stands on it: the reader's start makes the sound
// engine (libmpv and its TLS set-up) once the first page is painted, not before. Commands
// given before then wait and go to the engine, in the order they were given, once it is made;
// each completes when the engine has carried it out. The engine's signals are passed on.
//
// Shut down before it was made, the engine is never made: the commands that waited, and any
// later one, end with ObjectGone (see lifetime.h), as they do when this object is destroyed.
class DeferredAudioBackend : public AudioBackend {
public:
    using MakeEngine = std::function<std::unique_ptr<AudioBackend>()>;

    explicit DeferredAudioBackend(MakeEngine makeEngine, QObject *parent = nullptr);
    ~DeferredAudioBackend() override;

    // Makes the engine now, unless it is made or shut down already, and gives it the commands
    // that waited.
    void makeEngine();
    bool engineMade() const { return _engine != nullptr; }

    QCoro::Task<> append(QList<PlaylistItem> items) override;
    QCoro::Task<> insert(int index, PlaylistItem item) override;
    QCoro::Task<> remove(int index) override;
    QCoro::Task<> clear() override;
    QCoro::Task<> load(int index, bool paused) override;
    QCoro::Task<> setPaused(bool paused) override;
    QCoro::Task<> unload() override;
    QCoro::Task<> shutdown() override;
    QCoro::Task<> setVolume(double volume) override;
    QCoro::Task<> setSpeed(double speed) override;
    std::optional<qint64> positionMs() const override;
    std::optional<qint64> durationMs() const override;

private:
    // Resumes once the engine is made and every command given before has gone to it; the
    // engine then, or ObjectGone when there will be none.
    class EngineAwaiter {
    public:
        explicit EngineAwaiter(DeferredAudioBackend &backend) : _backend(backend) { }
        bool await_ready() const;
        void await_suspend(std::coroutine_handle<> waiter);
        AudioBackend &await_resume() const;

    private:
        DeferredAudioBackend &_backend;
    };

    EngineAwaiter engine() { return EngineAwaiter(*this); }
    // Resumes the commands that wait, oldest first, also those given while they are resumed.
    void resumeWaiting();

    MakeEngine _makeEngine;
    std::unique_ptr<AudioBackend> _engine;
    std::deque<std::coroutine_handle<>> _waiting;
    bool _resuming = false;
    bool _gone = false; // shut down before the engine was made, or destroyed
};

} // namespace lumara
