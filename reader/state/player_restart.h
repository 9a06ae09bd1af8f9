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

} // namespace lumara
