#include "reader/recitation/playlist_editor.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/platform/superseded.h"
#include "reader/recitation/playlist_builder.h"
#include "reader/recitation/recitation_context.h"
#include "reader/recitation/run_editor.h"
#include "reader/recitation/study_plan.h"
#include "reader/recitation/verse_highlight.h"
#include "reader/state/reader_state.h"

#include <algorithm>

namespace lumara {

namespace {

// Holds editingPlaylist true for as long as it lives. At the end track takes the player's
// current item (-1 without one), which the ignored reports had moved, also while paused: an
// edit queued next starts its shrink from that item, the verse steps count from it, and a play
// marks its entry; a highlight moves to that entry. An edit that ends because the editor is
// gone leaves everything alone.
class UpdatingFlag {
public:
    UpdatingFlag(ReaderState &state, const AudioPlayer &player, const PlaylistEditor &editor,
                 const std::function<void()> &ended, Lifetime::Watch alive)
        : _state(state), _player(player), _editor(editor), _ended(ended), _alive(std::move(alive))
    {
        _state.editingPlaylist = true;
    }
    UpdatingFlag(const UpdatingFlag &) = delete;
    UpdatingFlag &operator=(const UpdatingFlag &) = delete;
    ~UpdatingFlag()
    {
        if (!_alive.alive())
            return;
        _state.editingPlaylist = false;
        const std::optional<int> current = _player.currentIndex();
        _state.track = current.value_or(-1);
        // The reports ignored meanwhile may have moved the player on: the highlight follows, unless
        // the items are those of a page left, whose load's rebuild is still to come.
        if (_state.locationIndex != -1 && current && _editor.followsShownEntries())
            VerseHighlight(_state).followItem(*current, std::max(1, _editor.layoutCount()));
        if (_ended)
            _ended();
    }

private:
    ReaderState &_state;
    const AudioPlayer &_player;
    // Its layoutCount is the count the playlist is laid out for when the edit ends (a press
    // meanwhile may have changed repetitionCount already, its edit still to come).
    const PlaylistEditor &_editor;
    const std::function<void()> &_ended;
    Lifetime::Watch _alive;
};

// Holds a flag true while a rebuild empties and fills the playlist, unless the editor went first.
class RebuildingFlag {
public:
    RebuildingFlag(bool &flag, Lifetime::Watch alive) : _flag(flag), _alive(std::move(alive)) { _flag = true; }
    RebuildingFlag(const RebuildingFlag &) = delete;
    RebuildingFlag &operator=(const RebuildingFlag &) = delete;
    ~RebuildingFlag()
    {
        if (_alive.alive())
            _flag = false;
    }

private:
    bool &_flag;
    Lifetime::Watch _alive;
};

} // namespace

PlaylistEditor::PlaylistEditor(const RecitationContext &context) : _context(context)
{
}

QCoro::Task<> PlaylistEditor::prepareList(std::function<QCoro::Task<>()> then)
{
    const ReaderState &state = _context.state;
    const std::uint64_t rebuild = ++_latestRebuild;
    PageEntries entries;
    entries.chapters = state.chapters;
    entries.verses = state.verses;
    // The edit is a plain function returning the coroutine, whose frame holds its own copy of
    // the entries: nothing it uses lives in the function object.
    std::function<QCoro::Task<>()> edit = [this, rebuild, entries, then = std::move(then)] {
        return rebuildFor(rebuild, entries, then);
    };
    co_await _queue.run(std::move(edit));
}

QCoro::Task<> PlaylistEditor::rebuildFor(std::uint64_t rebuild, PageEntries entries,
                                         std::function<QCoro::Task<>()> then)
{
    if (rebuild != _latestRebuild)
        throw Superseded {};
    // The builder lays the page out for the count it reads before its first wait, and stops
    // the player first.
    _layoutCount = std::max(1, _context.state.repetitionCount.value());
    _stoppedPlayback = _stoppedPlayback || _context.player.playing();
    _anotherPage = entries != _builtFor;
    _builtFor = entries;
    {
        const RebuildingFlag rebuilding(_rebuilding, _lifetime.watch());
        co_await lumara::prepareList(_context, _context.plan, std::move(entries));
    }
    if (then)
        co_await then();
}

QCoro::Task<> PlaylistEditor::rebuildInTurn(std::function<QCoro::Task<>(int entry)> then)
{
    std::function<QCoro::Task<>()> edit = [this, then = std::move(then)] {
        return rebuildNow(then);
    };
    co_await _queue.run(std::move(edit));
}

QCoro::Task<> PlaylistEditor::rebuildNow(std::function<QCoro::Task<>(int entry)> then)
{
    // A page load has replaced the entries (or emptied them for its file): the highlight is an
    // entry of the page left, and the load's rebuild comes after this one.
    if (!builtForShownEntries())
        co_return;
    const ReaderState &state = _context.state;
    const int entry = state.locationIndex;
    _layoutCount = std::max(1, state.repetitionCount.value());
    _stoppedPlayback = _stoppedPlayback || _context.player.playing();
    _anotherPage = false;
    PageEntries entries {state.chapters, state.verses};
    {
        const RebuildingFlag rebuilding(_rebuilding, _lifetime.watch());
        co_await lumara::prepareList(_context, _context.plan, std::move(entries));
    }
    // A page load replaced the entries meanwhile: the entry is one of the page left, and the
    // load's own rebuild, still to come, places the recitation on the new page.
    if (!builtForShownEntries())
        co_return;
    co_await then(entry);
}

QCoro::Task<bool> PlaylistEditor::afterEditsOnThisPage(std::function<QCoro::Task<>()> step)
{
    const ReaderState &state = _context.state;
    // The flags live in this frame, which outlives both turns.
    bool itemsToCome = false;
    bool ran = false;
    std::function<QCoro::Task<>()> turn = [this, page = PageEntries {state.chapters, state.verses},
                                           step = std::move(step), &itemsToCome, &ran] {
        return stepOnPage(page, step, itemsToCome, ran);
    };
    co_await _queue.run(turn);
    if (std::exchange(itemsToCome, false))
        co_await _queue.run(turn);
    co_return ran;
}

QCoro::Task<> PlaylistEditor::stepOnPage(PageEntries page, std::function<QCoro::Task<>()> step, bool &itemsToCome,
                                         bool &ran)
{
    const ReaderState &state = _context.state;
    if (state.chapters != page.chapters || state.verses != page.verses)
        co_return;
    if (!builtForShownEntries()) {
        itemsToCome = true;
        co_return;
    }
    ran = true;
    co_await step();
}

bool PlaylistEditor::builtForShownEntries() const
{
    const ReaderState &state = _context.state;
    return _builtFor.chapters == state.chapters && _builtFor.verses == state.verses;
}

QCoro::Task<> PlaylistEditor::updatePlaylist()
{
    co_await _queue.run([this] { return bringRunsToCount(); });
}

QCoro::Task<> PlaylistEditor::bringRunsToCount()
{
    ReaderState &state = _context.state;
    const int target = state.repetitionCount;
    if (target == _layoutCount)
        co_return;

    UpdatingFlag updating(state, _context.player, *this, _editEnded, _lifetime.watch());
    if (target < _layoutCount) {
        co_await shrinkRuns(state, _context.playlist);
        _layoutCount = 1;
    }
    while (_layoutCount < target) {
        co_await growRuns(state, _context.playlist, itemPause(_context.plan.pause()));
        ++_layoutCount;
    }
}

} // namespace lumara
