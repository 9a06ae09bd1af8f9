#pragma once

#include "reader/platform/audio/playback_failure.h"
#include "reader/platform/audio/playlist_item.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <optional>
#include <QObject>

namespace lumara {

// The sound machinery behind AudioPlayer. The player keeps the model (items, current item,
// playing flag, processing state); the engine holds a queue that mirrors the playlist item by
// item, plays what the player tells it to, and reports through its signals when an item
// starts, ends or fails. When an item ends the engine goes on to the following item of its
// queue by itself, so consecutive items can flow without a gap.
//
// Every command completes when the engine has carried it out; a refused command throws
// PlayerException. Commands are carried out in the order they were given.
class AudioBackend : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Queue edits, mirroring the playlist.
    virtual QCoro::Task<> append(QList<PlaylistItem> items) = 0;
    virtual QCoro::Task<> insert(int index, PlaylistItem item) = 0;
    virtual QCoro::Task<> remove(int index) = 0;
    virtual QCoro::Task<> clear() = 0;

    // Opens the item at index from its start, paused or playing.
    virtual QCoro::Task<> load(int index, bool paused) = 0;
    // Pauses or resumes the open item (kept for the next opened item too).
    virtual QCoro::Task<> setPaused(bool paused) = 0;
    // Closes the open item, if any; the queue stays.
    virtual QCoro::Task<> unload() = 0;
    // Releases the engine; no command follows.
    virtual QCoro::Task<> shutdown() = 0;

    // The output volume, 0 (silent) to 1 (full), and the speed of playback (1 as recorded),
    // the pitch kept; both hold for every item after.
    virtual QCoro::Task<> setVolume(double volume) = 0;
    virtual QCoro::Task<> setSpeed(double speed) = 0;
    // How far the audio of the open item has been heard and how long the item is, in
    // milliseconds; nullopt while not known.
    virtual std::optional<qint64> positionMs() const = 0;
    virtual std::optional<qint64> durationMs() const = 0;
    // What the engine tells about the items it plays, always on the UI thread. Items are named
    // by their PlaylistItem id, so that a signal that crosses an edit of the playlist still
    // names the right item; the player ignores signals about items no longer current.
signals:
    // The item's audio is open and flows (or stands ready while paused).
    void itemStarted(quint64 itemId);
    // The item played to its end. The engine has already gone on to the next item it holds.
    void itemEnded(quint64 itemId);
    // The item could not be played (network, certificate, missing file, bad data).
    void itemFailed(quint64 itemId, const PlaybackFailure &failure);
    // Playback waits for data (true) or has enough again (false).
    void bufferingChanged(bool buffering);
};

} // namespace lumara
