#pragma once

#include "reader/platform/audio/audio_backend.h"

#include <QString>
#include <memory>
#include <optional>

namespace lumara {

// Stands in for a sound engine that could not be started: the playlist and seeks work as
// usual, but every attempt to play fails the item with the reason the engine gave, so the
// player stops and reports the failure where the user asked for sound.
class UnavailableAudioBackend : public AudioBackend {
public:
    explicit UnavailableAudioBackend(QString reason);
    ~UnavailableAudioBackend() override;

    QCoro::Task<> append(QList<PlaylistItem> items) override;
    QCoro::Task<> insert(int index, PlaylistItem item) override;
    QCoro::Task<> remove(int index) override;
    QCoro::Task<> clear() override;
    QCoro::Task<> load(int index, bool paused) override;
    QCoro::Task<> setPaused(bool paused) override;
    QCoro::Task<> unload() override;
    QCoro::Task<> shutdown() override;
    QCoro::Task<> setVolume(double) override { co_return; }
    QCoro::Task<> setSpeed(double) override { co_return; }
    std::optional<qint64> positionMs() const override { return std::nullopt; }
    std::optional<qint64> durationMs() const override { return std::nullopt; }

private:
    // Reports the open item as failed at the next turn of the event loop, outside the
    // player's command.
    void failOpenItem();

    QString _reason;
    QList<PlaylistItem> _queue;
    std::optional<quint64> _open;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace lumara
