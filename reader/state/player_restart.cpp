/*
 * Maps a restart kind to a string literal, which the caller must not free; an unmatched value
 * gives "?".
 */
#include "reader/state/player_restart.h"

namespace lumara {

const char *playerRestartName(PlayerRestart restart)
{
    switch (restart) {
    case PlayerRestart::yes: return "yes";
    case PlayerRestart::no: return "no";
    case PlayerRestart::qiraatChanged: return "qiraatChanged";
    case PlayerRestart::suraChanged: return "suraChanged";
    }
    return "?";
}

} // namespace lumara
