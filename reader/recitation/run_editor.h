#pragma once

#include "reader/platform/audio/playlist_item.h"

#include <QCoro/QCoroTask>

namespace lumara {

class ConcatenatingPlaylist;
class ReaderState;

// In-place edits of the runs of the playlist (stretches of consecutive items with equal
// addresses in playlistAddresses), item by item, so that the item being played goes on without a
// break. Each playlist operation is awaited and then mirrored in playlistAddresses at the same
// index, so the two agree between operations. A failed operation ends the edit with that
// failure; the runs not reached keep their length. Neither touches editingPlaylist.

// Shrinks every run to one item. The run of the player's item (track, when it is an item,
// playing or paused; otherwise item 0) is shrunk first, forward then backward, so that item is
// never removed and a paused recitation goes on from the verse it was paused at.
QCoro::Task<> shrinkRuns(ReaderState &state, ConcatenatingPlaylist &playlist);

// Grows every run by one item: the copy of each run but the last goes right after the run,
// the copy of the last run right before its last item; a one-item playlist gets its copy at
// index 0. Every copy has `pause` after it.
QCoro::Task<> growRuns(ReaderState &state, ConcatenatingPlaylist &playlist, ItemPause pause);

} // namespace lumara
