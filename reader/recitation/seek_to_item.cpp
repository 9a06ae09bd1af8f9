/*
 * Checks the item against the playlist's present length, then lets the seek run detached, so the
 * caller goes on without waiting.
 */
#include "reader/recitation/seek_to_item.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/platform/audio/concatenating_playlist.h"
#include "reader/platform/detached.h"

namespace lumara {

void startSeekToItem(AudioPlayer &player, const ConcatenatingPlaylist &playlist, int item)
{
    if (item >= 0 && item < playlist.length())
        runDetached(player.seek(item), QStringLiteral("seek to item %1").arg(item));
}

} // namespace lumara
