#pragma once

#include "reader/platform/audio/audio_backend.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace lumara {

// A sound engine for tests: it plays nothing, records what the player asked of it, and lets
// the test say what happened to the item being played.
//
//   auto owned = std::make_unique<FakeAudioBackend>();
//   FakeAudioBackend *fake = owned.get();          // the player owns it; keep a raw pointer
//   AudioPlayer player(std::move(owned));
//   ... co_await player.play() ...
//   fake->finishCurrent();                         // the item ends; the player goes on
//   fake->failCurrent("HTTP 404");                 // the item fails; the player stops there
//
// Every command completes at once. Recorded commands, one text each, in order:
//   "append URL..."      (the URLs separated by spaces)
//   "insert INDEX URL"
//   "remove INDEX"
//   "clear"
//   "load INDEX URL paused" or "load INDEX URL playing"
//   "pause" / "resume"
//   "unload"
//   "shutdown"
//   "volume V" / "speed S"   (as QString::number writes them)
class FakeAudioBackend : public AudioBackend {
public:
    // Every command given so far, in order.
    const QStringList &commands() const;
    // The URLs of the items opened by "load", in order (one per load).
    const QList<QUrl> &loadedUrls() const;
    // Forgets the recorded commands and loaded URLs (the queue and the open item stay).
    void clearRecords();

    // The engine's queue, mirroring the player's playlist.
    QList<QUrl> queueUrls() const;
    // The engine's queue item by item, with each item's pause.
    const QList<PlaylistItem> &queueItems() const { return _queue; }
    // Index in the queue of the open item; none when nothing is open.
    std::optional<int> openIndex() const;
    // Whether the engine is paused (the last load or setPaused said so).
    bool paused() const;

    // Simulations. Each acts on the open item; without one it does nothing.
    // The open item's audio starts flowing (the player's state becomes ready).
    void startCurrent();
    // The open item plays to its end; the engine opens the next queued item by itself
    // (without a "load" command), as a gapless engine does, or nothing after the last one.
    void finishCurrent();
    // The open item fails with the cause; the engine closes it.
    void failCurrent(const QString &cause, PlaybackFailureKind kind = PlaybackFailureKind::other);
    // Playback waits for data (true) or has enough again (false).
    void setBuffering(bool buffering);
    // The open item has been heard up to `position` of its `duration` milliseconds.
    void setHeard(qint64 position, qint64 duration);
    double volume() const { return _volume; }
    double speed() const { return _speed; }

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
    QList<PlaylistItem> _queue;
    std::optional<int> _open;
    bool _paused = true;
    QStringList _commands;
    QList<QUrl> _loadedUrls;
    double _volume = 1.0;
    double _speed = 1.0;
    std::optional<qint64> _position;
    std::optional<qint64> _duration;
};

} // namespace lumara
