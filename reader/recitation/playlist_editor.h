#pragma once

#include "reader/platform/lifetime.h"

#include "reader/recitation/playlist_builder.h"
#include "reader/recitation/playlist_edit_queue.h"

#include <QCoro/QCoroTask>
#include <cstdint>
#include <functional>
#include <utility>

namespace lumara {

struct RecitationContext;

// The one way recitation changes the playlist and playlistAddresses: rebuilds for a page or a
// reciter, and the in-place edits after a change of repetitionCount, run one at a time in
// the order requested.
class PlaylistEditor {
public:
    explicit PlaylistEditor(const RecitationContext &context);

    // Rebuilds the playlist (prepareList) for the entries of the current page as they are now,
    // after the edits before it, then runs `then` (when given) in the same turn, before any
    // edit or step asked for later. A rebuild still waiting for its turn when a later one is
    // asked for is replaced by it: it ends with Superseded without touching the playlist.
    QCoro::Task<> prepareList(std::function<QCoro::Task<>()> then = {});

    // Rebuilds the playlist for the entries of the current page as they are when its turn
    // comes, after every edit and rebuild asked for before it (replacing none of them), then
    // runs `then` in the same turn with the entry highlighted when the turn came. For a change
    // of what the items are (the range's end, the pauses) on the page as it stands. When the
    // page has changed since the last rebuild, nothing: the page's own rebuild, still to come,
    // lays it out with the change and places the recitation on it; when it changes during the
    // rebuild, `then` is left out for the same reason.
    QCoro::Task<> rebuildInTurn(std::function<QCoro::Task<>(int entry)> then);

    // The number of items per entry of the playlist as it stands: repetitionCount once the
    // edits asked for have run, the count of the last layout until then.
    int layoutCount() const { return _layoutCount; }

    // Whether the playlist was last rebuilt for the entries the shared state holds now: false
    // while a page load has replaced (or emptied) them and its own rebuild is still to come.
    bool builtForShownEntries() const;
    // Whether the player's items are the entries the shared state holds now, so that its
    // reports name verses of the page shown: builtForShownEntries, and no rebuild under way
    // (the step that ends a rebuild places the highlight on the new items itself).
    bool followsShownEntries() const { return !_rebuilding && builtForShownEntries(); }
    // Whether the last rebuild laid out other entries than the one before it (a page load's
    // entries, when the load's own rebuild was replaced by it): the highlight it kept is an
    // index of the page left.
    bool rebuiltForAnotherPage() const { return _anotherPage; }

    // Called at the end of every in-place edit, after editingPlaylist went back to false.
    void setEditEnded(std::function<void()> ended) { _editEnded = std::move(ended); }

    // Runs `step` once the edits asked for before it have ended, before any asked for after.
    QCoro::Task<> afterEdits(std::function<QCoro::Task<>()> step) { co_await _queue.run(std::move(step)); }

    // afterEdits for a step on the page shown now (an entry of it played): nothing when another
    // page's entries have replaced them by its turn. When the page's own rebuild was replaced
    // by one asked for after the step (a reciter, a chapter), the playlist is still another
    // page's at its turn: the step runs after that rebuild instead. Completes with whether the
    // step ran.
    QCoro::Task<bool> afterEditsOnThisPage(std::function<QCoro::Task<>()> step);

    // Whether a rebuild stopped playback since the last call: the step after a rebuild
    // (or after the rebuild that replaced it) decides whether it goes on.
    bool takeStoppedPlayback() { return std::exchange(_stoppedPlayback, false); }

    // Edits the playlist in place, after the edits before it, until every run has
    // repetitionCount items (the count read when the edit starts): a count of 1 shrinks every
    // run to one item, a count one above the current layout grows every run by one, and any
    // other change does both, so a burst of requests leaves the layout of the last count.
    // editingPlaylist is true while items are removed or inserted and false afterwards, also
    // when a playlist operation fails; track then takes the player's current item.
    QCoro::Task<> updatePlaylist();

private:
    QCoro::Task<> rebuildFor(std::uint64_t rebuild, PageEntries entries, std::function<QCoro::Task<>()> then);
    QCoro::Task<> bringRunsToCount();
    QCoro::Task<> rebuildNow(std::function<QCoro::Task<>(int entry)> then);
    // The turn of a step of afterEditsOnThisPage; sets `itemsToCome` when the page is still
    // shown but the playlist is another page's.
    QCoro::Task<> stepOnPage(PageEntries page, std::function<QCoro::Task<>()> step, bool &itemsToCome, bool &ran);

    const RecitationContext &_context;
    PlaylistEditQueue _queue;
    // The number of items per run of the playlist as it stands.
    int _layoutCount = 1;
    // The entries of the last rebuild.
    PageEntries _builtFor;
    bool _anotherPage = false;
    // A rebuild empties and fills the playlist: its reports pass over items of no meaning.
    bool _rebuilding = false;
    // Numbers the rebuilds in the order they were asked for.
    std::uint64_t _latestRebuild = 0;
    bool _stoppedPlayback = false;
    std::function<void()> _editEnded;
    // Last, so it ends first: edits the queue ends on its way out find the editor gone.
    Lifetime _lifetime;
};

} // namespace lumara
