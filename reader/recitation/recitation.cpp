/*
 * Turns requests from the controls into changes of the shared state and the study plan, then has
 * the playlist editor bring the items into line. A new repetition count leads to an in-place edit,
 * while a new range or pause leads to a rebuild whose closing step, standAgainAt, puts highlight
 * and player back on the verse. Steps that depend on playlist items run as turns of the editor's
 * queue, so an entry is checked against the playlist of that moment, not of the request.
 */
#include "reader/recitation/recitation.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/platform/audio/concatenating_playlist.h"
#include "reader/platform/detached.h"
#include "reader/recitation/seek_to_item.h"
#include "reader/recitation/verse_highlight.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <algorithm>

namespace lumara {

namespace {

constexpr int kMaxRepetitions = 7;

} // namespace

Recitation::Recitation(RecitationContext context) : _context(std::move(context))
{
}

QCoro::Task<> Recitation::init()
{
    co_await _events.attach();
    co_await _pageChanges.start();
}

void Recitation::endForReadingChange()
{
    VerseHighlight(_context.state).clear();
    // Taking the flag resets it; the result is dropped so that a later standAgainAt does not
    // resume playback from before the change.
    _editor.takeStoppedPlayback();
}

QCoro::Task<> Recitation::updateLocationAndSeek(int entry)
{
    co_await _editor.afterEditsOnThisPage([this, entry] { return seekToEntry(entry); });
}

QCoro::Task<> Recitation::seekToEntry(int entry)
{
    // An entry's first item is entry * layoutCount: with 3 items per entry, entry 3 starts at item
    // 9, which a playlist of 9 items (0..8) does not hold.
    if (entry < 0 || entry * _editor.layoutCount() >= _context.playlist.length())
        co_return;
    co_await _events.updateLocationAndSeek(entry);
}

QCoro::Task<> Recitation::repetitionStep()
{
    ReaderState &state = _context.state;
    // The count changes at once but the items follow in the edit's turn, so index arithmetic must
    // use layoutCount, not repetitionCount.
    state.repetitionCount = state.repetitionCount == kMaxRepetitions ? 1 : state.repetitionCount + 1;
    co_await _editor.updatePlaylist();
}

QCoro::Task<> Recitation::setRepetitionCount(int count)
{
    ReaderState &state = _context.state;
    count = std::clamp(count, 1, kMaxRepetitions);
    if (count == state.repetitionCount)
        co_return;
    state.repetitionCount = count;
    co_await _editor.updatePlaylist();
}

QCoro::Task<> Recitation::play()
{
    co_await _context.player.play();
}

void Recitation::playPause()
{
    const StudyPlan &plan = _context.plan;
    // Pass 0 means the range has not been begun; once playRange has set pass 1, the same control
    // merely pauses and resumes.
    if (plan.range() && plan.pass() == 0 && !_context.player.playing()) {
        playRange();
        return;
    }
    _controls.playPause();
}

void Recitation::playRange()
{
    _editor.takeStoppedPlayback(); // the pass decides where playback goes on
    _context.plan.setPass(1);
    _events.startPass();
}

QCoro::Task<> Recitation::setRange(std::optional<VerseRange> range, int passes)
{
    _context.plan.setRange(range);
    _context.plan.setPasses(passes);
    co_await rebuildInPlace();
}

QCoro::Task<> Recitation::setPause(PauseRule rule)
{
    if (rule == _context.plan.pause())
        co_return;
    _context.plan.setPause(rule);
    co_await rebuildInPlace();
}

void Recitation::setStopPoint(StopPoint point, int sleepMinutes)
{
    StudyPlan &plan = _context.plan;
    // The minutes go into the plan before the timer starts, because the timer runs for the plan's
    // value.
    plan.setSleepMinutes(sleepMinutes);
    plan.setStopPoint(point);
    if (point == StopPoint::sleep)
        _events.startSleepTimer();
    else
        _events.stopSleepTimer();
}

QCoro::Task<> Recitation::rebuildInPlace()
{
    // Outside "hafs" the plan keeps the change, but the playlist is left alone.
    if (!_context.setting.isHafs())
        co_return;
    std::function<QCoro::Task<>(int)> stand = [this](int entry) {
        return standAgainAt(entry);
    };
    co_await _editor.rebuildInTurn(std::move(stand));
}

QCoro::Task<> Recitation::standAgainAt(int entry)
{
    ReaderState &state = _context.state;
    // Playback this rebuild (or one it replaced) stopped goes on, and so does playback
    // started while it ran.
    const bool resume = _editor.takeStoppedPlayback() || _context.player.playing();
    // Whole runs give the entries: 12 items at 3 per entry are 4 entries, 0..3.
    const int entries = _context.playlist.length() / _editor.layoutCount();
    if (entries == 0)
        co_return;
    // Without a highlight when the turn came, playback that must go on takes the current
    // locationIndex, or entry 0 when that is negative too.
    if (entry < 0 && resume)
        entry = std::max(0, state.locationIndex.value());
    if (entry < 0) {
        VerseHighlight(state).clear();
        startSeekToItem(_context.player, _context.playlist, 0);
        co_return;
    }
    // A verse beyond the end of a range just set: the range's last verse.
    co_await _events.updateLocationAndSeek(std::min(entry, entries - 1));
    if (resume)
        runDetached(_context.player.play(), QStringLiteral("play"));
}

} // namespace lumara
