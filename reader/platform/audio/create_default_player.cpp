#include "reader/platform/audio/audio_player.h"
#include "reader/platform/audio/mpv_audio_backend.h"

#include <clocale>

namespace lumara {

std::unique_ptr<AudioPlayer> AudioPlayer::createDefault(QObject *parent)
{
    // libmpv parses numbers with the C library and needs the "C" convention for them.
    std::setlocale(LC_NUMERIC, "C");
    MpvAudioBackend::Settings settings;
    settings.caFile = qEnvironmentVariable("LUMARA_CA_FILE");
    settings.output = qEnvironmentVariable("LUMARA_AUDIO_OUTPUT");
    return std::make_unique<AudioPlayer>(std::make_unique<MpvAudioBackend>(settings), parent);
}

} // namespace lumara
