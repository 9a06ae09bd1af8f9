#pragma once

namespace lumara {

// How a page load re-aligns playback once the page's entries are loaded.
enum class PlayerRestart {
    carryRecitationOver,      // rebuild the playlist and carry an active recitation to the new page
    keepPlaylistRestartVerse, // keep the playlist, refresh the highlight, restart the current item
    rebuildAtFirstVerse,      // rebuild the playlist and go to its first item
    rebuildOnly,              // rebuild the playlist only; the caller positions the player
};

// The restart a load must carry when it overtakes another before that one re-aligned: the one
// that does more. Carrying a recitation over does what a rebuild at the first verse does and
// more, which does what a rebuild alone does, which does more than keeping the playlist.
constexpr PlayerRestart strongerRestart(PlayerRestart a, PlayerRestart b)
{
    constexpr auto rank = [](PlayerRestart restart) {
        switch (restart) {
            case PlayerRestart::keepPlaylistRestartVerse:
                return 0;
            case PlayerRestart::rebuildOnly:
                return 1;
            case PlayerRestart::rebuildAtFirstVerse:
                return 2;
            case PlayerRestart::carryRecitationOver:
                return 3;
        }
        return 0;
    };
    return rank(a) >= rank(b) ? a : b;
}

} // namespace lumara
