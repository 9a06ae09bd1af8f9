#include "reader/screen/default_audio_player.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/platform/audio/player_exception.h"
#include "reader/screen/service_failure.h"
#include "reader/screen/unavailable_audio_backend.h"

namespace lumara {

std::unique_ptr<AudioPlayer> createDefaultAudioPlayer()
{
    try {
        return AudioPlayer::createDefault();
    } catch (const PlayerException &error) {
        reportServiceFailure(QStringLiteral("audio playback"), error.message());
        return std::make_unique<AudioPlayer>(std::make_unique<UnavailableAudioBackend>(
            QStringLiteral("audio playback is unavailable: %1").arg(error.message())));
    }
}

} // namespace lumara
