#include "reader/platform/audio/audio_player.h"
#include "reader/platform/audio/mpv_audio_backend.h"
#include "reader/platform/audio/player_exception.h"
#include "reader/platform/audio/unavailable_audio_backend.h"

namespace lumara {

std::unique_ptr<AudioBackend> AudioPlayer::createDefaultEngine(qint64 verseCacheBytes, std::optional<QString> &failure)
{
    MpvAudioBackend::Settings settings;
    settings.cacheLimitBytes = verseCacheBytes;
    settings.caFile = qEnvironmentVariable("LUMARA_CA_FILE");
    settings.output = qEnvironmentVariable("LUMARA_AUDIO_OUTPUT");
    try {
        return std::make_unique<MpvAudioBackend>(settings);
    } catch (const PlayerException &error) {
        // Only PlayerException leads to the fallback; any other exception passes through to the
        // caller.
        failure = error.message();
        return std::make_unique<UnavailableAudioBackend>(
            QStringLiteral("audio playback is unavailable: %1").arg(error.message()));
    }
}

std::unique_ptr<AudioPlayer> AudioPlayer::createDefault(QObject *parent, qint64 verseCacheBytes)
{
    // Stays empty when the engine was made, so a value in it means playback is unavailable.
    std::optional<QString> failure;
    std::unique_ptr<AudioBackend> engine = createDefaultEngine(verseCacheBytes, failure);
    auto player = std::make_unique<AudioPlayer>(std::move(engine), parent);
    player->_engineFailure = failure;
    return player;
}

} // namespace lumara
