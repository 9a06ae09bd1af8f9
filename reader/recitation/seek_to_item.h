#pragma once

namespace lumara {

class AudioPlayer;
class ConcatenatingPlaylist;

// Starts a seek to the start of playlist item `item` without waiting for it. An item outside
// the playlist (a page without entries, or an item computed from a track that a rebuild has
// made stale) is not sought: nothing happens.
void startSeekToItem(AudioPlayer &player, const ConcatenatingPlaylist &playlist, int item);

} // namespace lumara
