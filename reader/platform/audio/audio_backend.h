#pragma once

#include "reader/platform/audio/audio_backend_listener.h"
#include "reader/platform/audio/playlist_item.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <optional>

namespace lumara {

// The sound machinery behind AudioPlayer. The player keeps the model (items, current item,
// playing flag, processing state); the engine holds a queue that mirrors the playlist item by
// item, plays what the player tells it to, and reports through its listener when an item
// starts, ends or fails. When an item ends the engine goes on to the following item of its
// queue by itself, so consecutive items can flow without a gap.
//
// Every command completes when the engine has carried it out; a refused command throws
// PlayerException. Commands are carried out in the order they were given.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void setListener(AudioBackendListener *listener) = 0;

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
};

} // namespace lumara
