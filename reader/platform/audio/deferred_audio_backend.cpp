/*
 * Lets playback commands be given before the engine exists. Each command is a coroutine that
 * awaits the engine: while there is none its handle waits in a queue, and making the engine,
 * shutting down or destruction drains that queue. A resumed command either gets the engine and
 * forwards its call, or throws ObjectGone. Position and duration do not wait.
 */
#include "reader/platform/audio/deferred_audio_backend.h"

#include "reader/platform/lifetime.h"

namespace lumara {

DeferredAudioBackend::DeferredAudioBackend(MakeEngine makeEngine, QObject *parent)
    : AudioBackend(parent), _makeEngine(std::move(makeEngine))
{
}

DeferredAudioBackend::~DeferredAudioBackend()
{
    // Set before the waiters run, because await_resume reads it to decide that they end with
    // ObjectGone.
    _gone = true;
    resumeWaiting();
}

void DeferredAudioBackend::makeEngine()
{
    if (_engine || _gone)
        return;
    // The factory is moved out before the call, so whatever it captured is freed once the engine
    // is made.
    _engine = std::exchange(_makeEngine, nullptr)();
    // The signals are linked before the waiting commands run, so nothing the engine reports while
    // carrying them out is lost.
    connect(_engine.get(), &AudioBackend::itemStarted, this, &AudioBackend::itemStarted);
    connect(_engine.get(), &AudioBackend::itemEnded, this, &AudioBackend::itemEnded);
    connect(_engine.get(), &AudioBackend::itemFailed, this, &AudioBackend::itemFailed);
    connect(_engine.get(), &AudioBackend::bufferingChanged, this, &AudioBackend::bufferingChanged);
    resumeWaiting();
}

void DeferredAudioBackend::resumeWaiting()
{
    // A resumed command can lead back here; the inner call returns at once and the outer loop
    // drains what was added.
    if (std::exchange(_resuming, true))
        return;
    while (!_waiting.empty()) {
        // The handle is copied and taken off the queue first, since the resumed coroutine may push
        // new waiters.
        const std::coroutine_handle<> waiter = _waiting.front();
        _waiting.pop_front();
        waiter.resume();
    }
    _resuming = false;
}

bool DeferredAudioBackend::EngineAwaiter::await_ready() const
{
    // A command given while older ones are being resumed goes after them.
    return (_backend._engine || _backend._gone) && _backend._waiting.empty() && !_backend._resuming;
}

void DeferredAudioBackend::EngineAwaiter::await_suspend(std::coroutine_handle<> waiter)
{
    _backend._waiting.push_back(waiter);
}

AudioBackend &DeferredAudioBackend::EngineAwaiter::await_resume() const
{
    // Judged on resumption, not when the command was given: the state may have changed during the
    // wait.
    if (_backend._gone || !_backend._engine)
        throw ObjectGone {};
    return *_backend._engine;
}

QCoro::Task<> DeferredAudioBackend::append(QList<PlaylistItem> items)
{
    // The arguments are taken by value, so they live in the coroutine's frame for as long as the
    // command waits.
    AudioBackend &engine = co_await this->engine();
    co_await engine.append(std::move(items));
}

QCoro::Task<> DeferredAudioBackend::insert(int index, PlaylistItem item)
{
    AudioBackend &engine = co_await this->engine();
    co_await engine.insert(index, std::move(item));
}

QCoro::Task<> DeferredAudioBackend::remove(int index)
{
    AudioBackend &engine = co_await this->engine();
    co_await engine.remove(index);
}

QCoro::Task<> DeferredAudioBackend::clear()
{
    AudioBackend &engine = co_await this->engine();
    co_await engine.clear();
}

QCoro::Task<> DeferredAudioBackend::load(int index, bool paused)
{
    AudioBackend &engine = co_await this->engine();
    co_await engine.load(index, paused);
}

QCoro::Task<> DeferredAudioBackend::setPaused(bool paused)
{
    AudioBackend &engine = co_await this->engine();
    co_await engine.setPaused(paused);
}

QCoro::Task<> DeferredAudioBackend::unload()
{
    AudioBackend &engine = co_await this->engine();
    co_await engine.unload();
}

QCoro::Task<> DeferredAudioBackend::shutdown()
{
    // Waiting here for an engine that may never be made could hold up the shutdown for good, so
    // this case does not go through the queue.
    if (!_engine) {
        // Nothing to release: the engine is never made, and what waited for it ends.
        _gone = true;
        _makeEngine = nullptr;
        resumeWaiting();
        co_return;
    }
    AudioBackend &engine = co_await this->engine();
    co_await engine.shutdown();
}

QCoro::Task<> DeferredAudioBackend::setVolume(double volume)
{
    AudioBackend &engine = co_await this->engine();
    co_await engine.setVolume(volume);
}

QCoro::Task<> DeferredAudioBackend::setSpeed(double speed)
{
    AudioBackend &engine = co_await this->engine();
    co_await engine.setSpeed(speed);
}

std::optional<qint64> DeferredAudioBackend::positionMs() const
{
    return _engine ? _engine->positionMs() : std::nullopt;
}

std::optional<qint64> DeferredAudioBackend::durationMs() const
{
    return _engine ? _engine->durationMs() : std::nullopt;
}

} // namespace lumara
