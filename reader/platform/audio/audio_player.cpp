/*
 * Keeps the playback model in step with an engine that holds the same queue. An operation opens a
 * ModelChange, changes the model and collects the engine's commands, then closes the change, which
 * lets the reports out, and only then awaits the commands. Engine signals and playlist edits take
 * the same path into the model. QCoro tasks start when they are created, so the order in which
 * commands are made is the order in which the engine receives them.
 */
#include "reader/platform/audio/audio_player.h"

#include "reader/platform/audio/player_exception.h"

#include "reader/platform/detached.h"
#include "reader/platform/lifetime.h"

#include <algorithm>
#include <utility>

namespace lumara {

namespace {

// The coroutine owns the engine through its parameter, so the engine lives until its shutdown has
// completed, even if the player is destroyed sooner.
QCoro::Task<> finishShutdown(std::unique_ptr<AudioBackend> backend)
{
    co_await backend->shutdown();
}

} // namespace

AudioPlayer::AudioPlayer(std::unique_ptr<AudioBackend> backend, QObject *parent)
    : QObject(parent), _backend(std::move(backend))
{
    connect(_backend.get(), &AudioBackend::itemStarted, this, &AudioPlayer::itemStarted);
    connect(_backend.get(), &AudioBackend::itemEnded, this, &AudioPlayer::itemEnded);
    connect(_backend.get(), &AudioBackend::itemFailed, this, &AudioPlayer::itemFailed);
    connect(_backend.get(), &AudioBackend::bufferingChanged, this, &AudioPlayer::bufferingChanged);
}

AudioPlayer::~AudioPlayer()
{
    if (_playlist)
        _playlist->_player = nullptr;
    // The members declared after _backend, the report queue among them, are destroyed before it. A
    // signal from the engine's own destruction must not reach handlers that use them.
    if (_backend)
        _backend->disconnect(this);
}

QCoro::Task<> AudioPlayer::setAudioSource(ConcatenatingPlaylist &playlist, bool preload)
{
    Commands commands;
    {
        // The inner block ends this change before the wait below. After that no member is touched,
        // so the player may go while the engine is still working.
        ModelChange change(*this);
        AudioBackend &engine = backend();
        // A playlist has one player at most: the new one is taken from its former player, and the
        // old one here loses its link back.
        if (playlist._player && playlist._player != this)
            playlist._player->detachPlaylist();
        if (_playlist && _playlist != &playlist)
            _playlist->_player = nullptr;
        _playlist = &playlist;
        playlist._player = this;

        commands.push_back(engine.clear());
        commands.push_back(engine.append(playlist.items()));
        // What the engine said about buffering concerned the old queue.
        _buffering = false;
        setState(ProcessingState::idle);
        if (itemCount() == 0) {
            if (_currentIndex)
                setCurrent(std::nullopt);
        } else {
            setCurrent(0);
            if (preload || _playing)
                openCurrent(commands);
        }
    }
    co_await awaitAll(std::move(commands));
}

QCoro::Task<> AudioPlayer::play()
{
    Commands commands;
    {
        ModelChange change(*this);
        AudioBackend &engine = backend();
        const bool wasPlaying = _playing;
        setPlaying(true);
        // After the end of the playlist the flag stays up; a new play, once paused, starts the
        // last item again.
        const bool ended = _state == ProcessingState::completed;
        // An idle player has nothing open, so the item must be loaded rather than resumed. A play
        // while the flag is still up after the end sends no command.
        if (_currentIndex && (_state == ProcessingState::idle || (ended && !wasPlaying)))
            openCurrent(commands);
        else if (_currentIndex && !ended)
            commands.push_back(engine.setPaused(false));
    }
    co_await awaitAll(std::move(commands));
}

QCoro::Task<> AudioPlayer::pause()
{
    Commands commands;
    {
        ModelChange change(*this);
        // The command comes first: once the engine is gone, backend() throws before the flag has
        // changed.
        commands.push_back(backend().setPaused(true));
        setPlaying(false);
    }
    co_await awaitAll(std::move(commands));
}

QCoro::Task<> AudioPlayer::stop()
{
    Commands commands;
    {
        ModelChange change(*this);
        AudioBackend &engine = backend();
        if (_state != ProcessingState::idle)
            commands.push_back(engine.unload());
        setPlaying(false);
        setState(ProcessingState::idle);
    }
    co_await awaitAll(std::move(commands));
}

QCoro::Task<> AudioPlayer::seek(int index)
{
    Commands commands;
    {
        ModelChange change(*this);
        // Called only for its throw, so that after shutDown a seek ends with ObjectGone and not
        // with an invalid index.
        backend();
        if (index < 0 || index >= itemCount())
            throw PlayerException(
                PlayerException::invalidIndex,
                QStringLiteral("cannot seek to item %1 of a playlist of %2 items").arg(index).arg(itemCount()));
        setCurrent(index);
        openCurrent(commands);
    }
    co_await awaitAll(std::move(commands));
}

QCoro::Task<> AudioPlayer::seekToCurrentStart()
{
    backend();
    if (_currentIndex)
        co_await seek(*_currentIndex);
}

QCoro::Task<> AudioPlayer::seekToNext()
{
    backend();
    if (_currentIndex && *_currentIndex + 1 < itemCount())
        co_await seek(*_currentIndex + 1);
}

QCoro::Task<> AudioPlayer::seekToPrevious()
{
    backend();
    if (_currentIndex && *_currentIndex > 0)
        co_await seek(*_currentIndex - 1);
}

bool AudioPlayer::playing() const
{
    return _playing;
}

std::optional<int> AudioPlayer::currentIndex() const
{
    return _currentIndex;
}

ProcessingState AudioPlayer::processingState() const
{
    return _state;
}

void AudioPlayer::shutDown()
{
    blockSignals(true);
    _reports.clear();
    if (_playlist) {
        _playlist->_player = nullptr;
        _playlist = nullptr;
    }
    if (_backend) {
        _backend->disconnect(this);
        // The move leaves _backend null, which is how backend() and the destructor know that the
        // engine is gone.
        runDetached(finishShutdown(std::move(_backend)), QStringLiteral("audio shutdown"));
    }
}

QCoro::Task<> AudioPlayer::itemsAppended(QList<PlaylistItem> items)
{
    Commands commands;
    {
        ModelChange change(*this);
        commands.push_back(backend().append(std::move(items)));
        // The playlist already holds the new items, so appending an empty list to an empty
        // playlist leaves no current item.
        if (!_currentIndex && itemCount() > 0) {
            setCurrent(0);
            if (_playing)
                openCurrent(commands);
        }
    }
    co_await awaitAll(std::move(commands));
}

QCoro::Task<> AudioPlayer::itemInserted(int index, PlaylistItem item)
{
    Commands commands;
    {
        ModelChange change(*this);
        commands.push_back(backend().insert(index, std::move(item)));
        // No current item means that the playlist was empty, so the inserted item is number 0.
        if (!_currentIndex) {
            setCurrent(0);
            if (_playing)
                openCurrent(commands);
        } else if (index <= *_currentIndex) {
            setCurrent(*_currentIndex + 1);
        }
    }
    co_await awaitAll(std::move(commands));
}

QCoro::Task<> AudioPlayer::itemRemoved(int index)
{
    Commands commands;
    {
        ModelChange change(*this);
        AudioBackend &engine = backend();
        commands.push_back(engine.remove(index));
        if (_currentIndex && index < *_currentIndex) {
            setCurrent(*_currentIndex - 1);
        } else if (_currentIndex && index == *_currentIndex) {
            // Taken before the state changes. A player that was idle stays idle and opens nothing.
            const bool wasOpen = _state != ProcessingState::idle;
            if (itemCount() == 0) {
                setCurrent(std::nullopt);
                setState(ProcessingState::idle);
            } else if (index < itemCount()) {
                setCurrent(index);
                if (wasOpen)
                    openCurrent(commands);
            } else {
                setCurrent(itemCount() - 1);
                if (wasOpen) {
                    commands.push_back(engine.unload());
                    setState(ProcessingState::completed);
                }
            }
        }
    }
    co_await awaitAll(std::move(commands));
}

QCoro::Task<> AudioPlayer::itemsCleared()
{
    Commands commands;
    {
        ModelChange change(*this);
        commands.push_back(backend().clear());
        if (_currentIndex)
            setCurrent(std::nullopt);
        setState(ProcessingState::idle);
    }
    co_await awaitAll(std::move(commands));
}

void AudioPlayer::detachPlaylist()
{
    _playlist = nullptr;
    _currentIndex.reset();
    _state = ProcessingState::idle;
    if (_backend)
        runDetached(_backend->clear(), QStringLiteral("clearing the audio queue"));
}

void AudioPlayer::itemStarted(quint64 itemId)
{
    ModelChange change(*this);
    // Only a loading item can start; a late signal must not bring a stopped or completed player
    // back to ready.
    if (isCurrent(itemId) && _state == ProcessingState::loading)
        setState(_buffering ? ProcessingState::buffering : ProcessingState::ready);
}

void AudioPlayer::itemEnded(quint64 itemId)
{
    ModelChange change(*this);
    if (!isCurrent(itemId) || _state == ProcessingState::idle || _state == ProcessingState::completed)
        return;
    // No load is sent, because the engine has moved on by itself. The state waits in loading until
    // itemStarted names the next item.
    if (*_currentIndex + 1 < itemCount()) {
        setCurrent(*_currentIndex + 1);
        setState(ProcessingState::loading);
    } else {
        setState(ProcessingState::completed);
    }
}

void AudioPlayer::itemFailed(quint64 itemId, const PlaybackFailure &failure)
{
    if (!isCurrent(itemId) || _state == ProcessingState::idle)
        return;
    // An item opened ahead of playback (paused) that fails is closed quietly: nobody asked to
    // hear it yet, and the next play opens it again and reports a failure then.
    const bool wasPlaying = _playing;
    const PlaybackError error {*_currentIndex, failure.cause, failure.kind};
    {
        ModelChange change(*this);
        runDetached(backend().unload(), QStringLiteral("closing a failed audio item"));
        setPlaying(false);
        setState(ProcessingState::idle);
    }
    // Posted after the change has closed, so receivers hear that playing is false and the state
    // idle before they hear of the failure.
    if (wasPlaying)
        _reports.post([this, error] { emit playbackFailed(error); });
}

QCoro::Task<> AudioPlayer::setVolume(double volume)
{
    volume = std::clamp(volume, 0.0, 1.0);
    auto command = backend().setVolume(volume);
    // The engine gets the command even for an unchanged volume, but only a change is reported. A
    // request for 1.4 becomes 1.0, and is silent if the volume was already full.
    if (volume != _volume) {
        _volume = volume;
        _reports.post([this, volume] { emit volumeChanged(volume); });
    }
    co_await command;
}

QCoro::Task<> AudioPlayer::setSpeed(double speed)
{
    // A request for 3.0 becomes 2.0, and speedChanged carries that value, not the one asked for.
    speed = std::clamp(speed, kLeastSpeed, kMostSpeed);
    auto command = backend().setSpeed(speed);
    if (speed != _speed) {
        _speed = speed;
        _reports.post([this, speed] { emit speedChanged(speed); });
    }
    co_await command;
}

std::optional<qint64> AudioPlayer::positionMs() const
{
    return _backend && _currentIndex && _state != ProcessingState::idle ? _backend->positionMs() : std::nullopt;
}

std::optional<qint64> AudioPlayer::durationMs() const
{
    return _backend && _currentIndex && _state != ProcessingState::idle ? _backend->durationMs() : std::nullopt;
}

void AudioPlayer::bufferingChanged(bool buffering)
{
    ModelChange change(*this);
    // Kept in every state, since buffering may be announced while the item is still loading;
    // itemStarted then picks the state from it.
    _buffering = buffering;
    if (_state == ProcessingState::ready || _state == ProcessingState::buffering)
        setState(buffering ? ProcessingState::buffering : ProcessingState::ready);
}

AudioPlayer::ModelChange::ModelChange(AudioPlayer &player) : _player(player), _held(player._reports.hold())
{
}

AudioPlayer::ModelChange::~ModelChange()
{
    // This body runs before _held is destroyed, so the state report joins the queue behind the
    // reports made during the change, and the release of the hold lets them out together.
    _player.publishStateReports();
}

AudioBackend &AudioPlayer::backend()
{
    if (!_backend)
        throw ObjectGone {};
    return *_backend;
}

bool AudioPlayer::isCurrent(quint64 itemId) const
{
    // The index is checked against the length first, as at() must not be called beyond the end.
    return _playlist && _currentIndex && *_currentIndex < itemCount()
        && _playlist->items().at(*_currentIndex).id == itemId;
}

int AudioPlayer::itemCount() const
{
    return _playlist ? _playlist->length() : 0;
}

void AudioPlayer::openCurrent(Commands &commands)
{
    // Needs a current item, and reads the playing flag, so play sets that flag before it calls
    // this.
    commands.push_back(backend().load(*_currentIndex, !_playing));
    setState(ProcessingState::loading);
}

void AudioPlayer::setCurrent(std::optional<int> index)
{
    _currentIndex = index;
    // Posts even when the index is unchanged, which a seek to the current item relies on. Callers
    // that clear it therefore check first that there was one.
    _reports.post([this, index] { emit currentIndexReported(index); });
}

void AudioPlayer::setPlaying(bool playing)
{
    if (_playing == playing)
        return;
    _playing = playing;
    _reports.post([this, playing] { emit playingChanged(playing); });
}

void AudioPlayer::setState(ProcessingState state)
{
    _state = state;
}

void AudioPlayer::publishStateReports()
{
    const PlayerStateReport state {_playing, _state};
    // Compared with the last report, not with the last setState: setAudioSource with preload
    // passes through idle to loading, and only loading is reported. The first change always
    // reports, as _lastState starts empty.
    if (_lastState != state) {
        _lastState = state;
        _reports.post([this, state] { emit playerStateChanged(state); });
    }
}

QCoro::Task<> AudioPlayer::awaitAll(Commands commands)
{
    // All commands are already under way, so this only collects their results in order; the first
    // one that throws ends the wait.
    for (auto &command : commands)
        co_await command;
}

} // namespace lumara
