#pragma once

#include "reader/platform/lifetime.h"

#include "reader/recitation/playlist_edit_queue.h"

#include <QCoro/QCoroTask>

namespace lumara {

struct RecitationContext;

// The one way recitation changes the playlist and playListSrc: rebuilds for a page or a
// reciter, and the in-place edits after a change of repetitionCount, run one at a time in
// the order requested.
class PlaylistEditor {
public:
    explicit PlaylistEditor(const RecitationContext &context);

    // Rebuilds the playlist for the current page (prepareList), after the edits before it.
    QCoro::Task<> prepareList();

    // Edits the playlist in place, after the edits before it, until every run has
    // repetitionCount items (the count read when the edit starts): a count of 1 shrinks every
    // run to one item, a count one above the current layout grows every run by one, and any
    // other change does both, so a burst of requests leaves the layout of the last count.
    // updatingPlayList is true while items are removed or inserted and false afterwards, also
    // when a playlist operation fails; while playing, track then follows the player's current item.
    QCoro::Task<> updatePlayList();

private:
    QCoro::Task<> bringRunsToCount();

    const RecitationContext &_context;
    PlaylistEditQueue _queue;
    // The number of items per run of the playlist as it stands.
    int _layoutCount = 1;
    // Last, so it ends first: edits the queue ends on its way out find the editor gone.
    Lifetime _lifetime;
};

} // namespace lumara
