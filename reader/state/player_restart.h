#pragma once

namespace lumara {

// How a page load re-aligns playback once the page's entries are loaded.
enum class PlayerRestart {
    yes,           // rebuild the playlist and carry an active recitation to the new page
    no,            // keep the playlist, refresh the highlight, restart the current item
    qiraatChanged, // rebuild the playlist and go to its first item
    suraChanged,   // rebuild the playlist only; the caller positions the player
};

// The restart values named by what they do, for the places that start a load.
inline constexpr PlayerRestart kCarryRecitationOver = PlayerRestart::yes;
inline constexpr PlayerRestart kKeepPlaylistRestartVerse = PlayerRestart::no;
inline constexpr PlayerRestart kRebuildAtFirstVerse = PlayerRestart::qiraatChanged;
inline constexpr PlayerRestart kRebuildOnly = PlayerRestart::suraChanged;

// The restart a load must carry when it overtakes another before that one re-aligned: the one
// that does more. A page's carry-over (yes) does what a reading change's rebuild does and more,
// which does what a rebuild alone does, which does more than keeping the playlist (no).
constexpr PlayerRestart strongerRestart(PlayerRestart a, PlayerRestart b)
{
    constexpr auto rank = [](PlayerRestart restart) {
        switch (restart) {
            case PlayerRestart::no:
                return 0;
            case PlayerRestart::suraChanged:
                return 1;
            case PlayerRestart::qiraatChanged:
                return 2;
            case PlayerRestart::yes:
                return 3;
        }
        return 0;
    };
    return rank(a) >= rank(b) ? a : b;
}

} // namespace lumara
