#pragma once

#include "reader/platform/audio/audio_backend.h"
#include "reader/platform/audio/concatenating_playlist.h"
#include "reader/platform/audio/player_reports.h"
#include "reader/platform/audio/report_queue.h"
#include "reader/platform/preference_keys.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lumara {

// Plays a ConcatenatingPlaylist through an AudioBackend and reports what it does.
//
// The player keeps the model: the playlist's items, the current item, the playing flag and
// the processing state. Every operation changes the model, gives the engine its commands,
// and emits the reports it caused before it completes, so code that awaits an operation
// runs after that operation's reports. All on the UI thread. The report signals are emitted
// in the order they were made, to every receiver alike, also when a receiver commands the
// player (see ReportQueue). A receiver connected later reads the current values through
// currentIndex(), playing() and processingState().
//
// Reports (signals):
// - current index: after every change of the current item, and after every seek even to the
//   index already current; none when the playlist has no items.
// - playing: when the flag changes (true after play, false after pause, stop or a failure).
// - player state: when the playing flag or the processing state changes.
// - playback failures: an item that fails while playing stops the player at that item
//   (playing false, state idle); the next play retries it.
//
// Playlist edits: an insert at or before the current index raises it by one, a removal before
// it lowers it by one, and neither interrupts the sound. Removing the current item goes on
// with the item that followed it (from its start); when none follows, the playlist has ended:
// the last remaining item becomes current and the state is completed. Clear leaves no
// current item. Appending to an empty playlist makes item 0 current.
//
// After the last item ends the state is completed and the playing flag stays true until
// pause or stop; a play after that pause starts the last item again. Stop keeps the playlist and the current item; the
// next play starts that item from its beginning. A seek opens the target item (paused unless playing), so a later play
// starts at once.
class AudioPlayer : public QObject {
    Q_OBJECT

public:
    explicit AudioPlayer(std::unique_ptr<AudioBackend> backend, QObject *parent = nullptr);
    ~AudioPlayer() override;

    // The player on the libmpv engine configured from the environment: LUMARA_CA_FILE
    // (certificate authorities trusted for HTTPS, instead of the system's) and
    // LUMARA_AUDIO_OUTPUT ("null", "pcm:FILE" for a WAV file, or unset for the system's
    // default output). When libmpv cannot start, the player stands on an engine whose every
    // attempt to play fails with libmpv's error (see engineFailure()), so a reader goes on and
    // recitation fails visibly where it is used. Verse files are kept in the verse cache
    // (VerseCache::defaultFolder()), `verseCacheBytes` at most.
    static std::unique_ptr<AudioPlayer> createDefault(QObject *parent = nullptr,
                                                      qint64 verseCacheBytes = preferences::kDefaultVerseCacheBytes);
    // The engine createDefault stands on; when libmpv cannot start, the engine whose every
    // attempt to play fails, and libmpv's error in failure.
    static std::unique_ptr<AudioBackend> createDefaultEngine(qint64 verseCacheBytes, std::optional<QString> &failure);
    // Why the default engine could not start; nullopt when it did (or for any other engine).
    const std::optional<QString> &engineFailure() const { return _engineFailure; }

    // Attaches the playlist; the player follows its later edits. With preload the first
    // item is opened at once, paused.
    QCoro::Task<> setAudioSource(ConcatenatingPlaylist &playlist, bool preload = true);
    QCoro::Task<> play();
    QCoro::Task<> pause();
    QCoro::Task<> stop();
    QCoro::Task<> seek(int index);
    QCoro::Task<> seekToCurrentStart();
    // Nothing happens at the last item (no wrap-around).
    QCoro::Task<> seekToNext();
    // Nothing happens at the first item.
    QCoro::Task<> seekToPrevious();

    bool playing() const;
    std::optional<int> currentIndex() const;
    ProcessingState processingState() const;

    // The output volume, 0 (silent) to 1 (full, the default); a value outside is brought
    // within. It holds for every item and is reported by volumeChanged.
    QCoro::Task<> setVolume(double volume);
    double volume() const { return _volume; }
    // The speed of playback, kLeastSpeed to kMostSpeed (1, the default, as recorded), the
    // voice kept at its pitch; a value outside is brought within. Reported by speedChanged.
    static constexpr double kLeastSpeed = 0.5;
    static constexpr double kMostSpeed = 2.0;
    QCoro::Task<> setSpeed(double speed);
    double speed() const { return _speed; }
    // How far the current item has been heard and how long it is, in milliseconds; nullopt
    // while the engine does not know (nothing open, or not read far enough).
    std::optional<qint64> positionMs() const;
    std::optional<qint64> durationMs() const;

    // Ends all reports, lets go of the playlist and starts shutting the engine down without
    // waiting for it. Later operations end with ObjectGone (see lifetime.h), quietly when
    // detached.
    void shutDown();

signals:
    // The current item: after every change of it and after every seek, even to the index
    // already current; nullopt when the playlist has no items.
    void currentIndexReported(std::optional<int> index);
    void playingChanged(bool playing);
    void playerStateChanged(PlayerStateReport report);
    // An item failed while playing; the player has stopped at it.
    void playbackFailed(PlaybackError error);
    void volumeChanged(double volume);
    void speedChanged(double speed);

private:
    friend class ConcatenatingPlaylist;
    using Commands = std::vector<QCoro::Task<>>;

    // One change of the model: reports made during it wait, the state reports are made once
    // from the final values, and all are emitted when it ends.
    class ModelChange {
    public:
        explicit ModelChange(AudioPlayer &player);
        ModelChange(const ModelChange &) = delete;
        ModelChange &operator=(const ModelChange &) = delete;
        ~ModelChange();

    private:
        AudioPlayer &_player;
        ReportQueue::Hold _held;
    };

    // Edits of the attached playlist, made after the playlist changed its items.
    QCoro::Task<> itemsAppended(QList<PlaylistItem> items);
    QCoro::Task<> itemInserted(int index, PlaylistItem item);
    QCoro::Task<> itemRemoved(int index);
    QCoro::Task<> itemsCleared();
    void detachPlaylist();

    // The engine's signals.
    void itemStarted(quint64 itemId);
    void itemEnded(quint64 itemId);
    void itemFailed(quint64 itemId, const PlaybackFailure &failure);
    void bufferingChanged(bool buffering);

    AudioBackend &backend();
    bool isCurrent(quint64 itemId) const;
    int itemCount() const;
    void openCurrent(Commands &commands);
    void setCurrent(std::optional<int> index);
    void setPlaying(bool playing);
    void setState(ProcessingState state);
    void publishStateReports();
    static QCoro::Task<> awaitAll(Commands commands);

    std::unique_ptr<AudioBackend> _backend;
    ConcatenatingPlaylist *_playlist = nullptr;
    std::optional<int> _currentIndex;
    bool _playing = false;
    bool _buffering = false;
    ProcessingState _state = ProcessingState::idle;
    double _volume = 1.0;
    double _speed = 1.0;

    ReportQueue _reports;
    std::optional<PlayerStateReport> _lastState;
    std::optional<QString> _engineFailure;
};

} // namespace lumara
