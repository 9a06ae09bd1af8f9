#include "reader/platform/audio/audio_player.h"
#include "reader/platform/audio/player_exception.h"

namespace lumara {

std::unique_ptr<AudioPlayer> AudioPlayer::createDefault(QObject *)
{
    throw PlayerException(PlayerException::engineUnavailable,
                          QStringLiteral("no sound engine is built in yet"));
}

} // namespace lumara
