#include "reader/recitation/player_events.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/platform/audio/concatenating_playlist.h"
#include "reader/platform/audio/player_exception.h"
#include "reader/platform/detached.h"
#include "reader/platform/reader_error.h"
#include "reader/pages/page_navigator.h"
#include "reader/recitation/playlist_editor.h"
#include "reader/recitation/recitation_context.h"
#include "reader/recitation/seek_to_item.h"
#include "reader/recitation/study_plan.h"
#include "reader/state/mushaf_tables.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <utility>

namespace lumara {

namespace {

// The entry of the page that holds the verse; -1 when none does.
int entryOfVerse(const ReaderState &state, VersePlace place)
{
    for (int entry = 0; entry < state.entryCount() && entry < state.verses.size(); ++entry) {
        if (state.chapters.at(entry) == place.chapter && state.verses.at(entry) == place.verse)
            return entry;
    }
    return -1;
}

// Whether a part starts with the verse after this one (a chapter opening counts as its
// chapter's first verse).
bool partEndsAt(int chapter, int verse)
{
    const int count = chapterVerseCount(chapter);
    const VersePlace next = verse >= count ? VersePlace {chapter + 1, 1} : VersePlace {chapter, std::max(verse, 0) + 1};
    for (int part = 2; part <= kPartCount; ++part) {
        const VersePlace start = partStart(part);
        if (start.chapter == next.chapter && start.verse == next.verse)
            return true;
    }
    return false;
}

} // namespace

PlayerEvents::PlayerEvents(const RecitationContext &context, PlaylistEditor &editor, const VerseLocationLoader &loader)
    : _context(context), _editor(editor), _loader(loader), _highlight(context.state)
{
    _editor.setEditEnded([this] { editEnded(); });
    _sleepTimer.setSingleShot(true);
    connect(&_sleepTimer, &QTimer::timeout, this, &PlayerEvents::sleepTimerRanOut);
    _passPause.setSingleShot(true);
    connect(&_passPause, &QTimer::timeout, this, [this] {
        // A stop during the pause ended the range's recitation.
        if (_context.plan.pass() != 0)
            startPass();
    });
}

void PlayerEvents::startPass()
{
    StudyPlan &plan = _context.plan;
    if (!plan.range())
        return;
    plan.setPass(std::max(plan.pass(), 1));
    const VerseRange range = *plan.range();
    if (_context.setting.page != range.firstPage) {
        // The page load that follows carries the recitation to the range's first verse.
        plan.startAt = range.first;
        _passStarting = true;
        _context.pager.jumpToPage(range.firstPage);
        return;
    }
    runDetached(startPassHere(std::max(0, entryOfVerse(_context.state, range.first))),
                QStringLiteral("start of a pass of the range"));
}

QCoro::Task<> PlayerEvents::startPassHere(int entry)
{
    const bool started = co_await _editor.afterEditsOnThisPage([this, entry] { return playFromEntry(entry); });
    // The page was turned away before the pass started: the load of the page turned to, whose
    // rebuild comes next, plays there, as after a turn away during a pass. A stop meanwhile
    // ended the pass.
    if (!started && _context.plan.pass() != 0)
        _passStarting = true;
}

QCoro::Task<> PlayerEvents::playFromEntry(int entry)
{
    if (entry * _editor.layoutCount() >= _context.playlist.length())
        co_return;
    co_await updateLocationAndSeek(entry);
    co_await _context.player.play();
}

void PlayerEvents::startSleepTimer()
{
    _context.plan.sleepDue = false;
    _sleepTimer.start(_context.plan.sleepMinutes() * 60 * 1000);
}

void PlayerEvents::stopSleepTimer()
{
    _sleepTimer.stop();
    _context.plan.sleepDue = false;
}

void PlayerEvents::sleepTimerRanOut()
{
    _sleepTimer.stop();
    if (_context.player.playing())
        _context.plan.sleepDue = true;
    else
        _context.plan.setStopPoint(StopPoint::none);
}

void PlayerEvents::itemFailed()
{
    if (std::exchange(_context.plan.sleepDue, false))
        _context.plan.setStopPoint(StopPoint::none);
}

QCoro::Task<> PlayerEvents::attach()
{
    AudioPlayer &player = _context.player;
    try {
        co_await player.setAudioSource(_context.playlist, true);
    } catch (const PlayerException &) {
        // The player's own failure leaves it usable: carry on as if attached.
    }

    connect(&player, &AudioPlayer::playerStateChanged, this, &PlayerEvents::playerStateReported);
    connect(&player, &AudioPlayer::playingChanged, this, &PlayerEvents::playingReported);
    connect(&player, &AudioPlayer::currentIndexReported, this, &PlayerEvents::currentItemReported);
    connect(&player, &AudioPlayer::playbackFailed, this, &PlayerEvents::itemFailed);
    // Reports made before this point: what the player holds now.
    playerStateReported({player.playing(), player.processingState()});
    playingReported(player.playing());
    if (player.currentIndex())
        currentItemReported(player.currentIndex());
}

void PlayerEvents::currentItemReported(std::optional<int> item)
{
    ReaderState &state = _context.state;
    if (!item) {
        state.track = -1;
        return;
    }
    if (state.editingPlaylist)
        return;
    const int previous = std::exchange(state.track, *item);
    if (state.locationIndex == -1 && !state.recitationBetweenPages)
        return;
    // The engine went on from one item to the next by itself, not by a step of the user's: the
    // item before it was heard to its end. (From no item to the first is a start, not an end.)
    const bool stepped = *item == _context.plan.steppedTo;
    if (stepped)
        _context.plan.steppedTo = -1;
    const bool heardToItsEnd = state.isPlaying && previous >= 0 && *item == previous + 1 && !stepped;
    if (!_editor.followsShownEntries()) {
        // The items are not the entries shown (a rebuild empties and fills the playlist, or a
        // page load's rebuild is still to come): the highlight stays until the step that places
        // it on the new items, and only the sleep timer, which needs no verse, ends here.
        if (heardToItsEnd && _context.plan.sleepDue)
            endAtStopPoint();
        return;
    }
    const int finished = state.locationIndex;
    _highlight.followItem(state.track, _editor.layoutCount());
    if (heardToItsEnd)
        itemFinished(finished, state.locationIndex);
}

void PlayerEvents::itemFinished(int finished, int next)
{
    if (_context.plan.sleepDue || (next != finished && stopsAfter(finished)))
        endAtStopPoint();
}

bool PlayerEvents::stopsAfter(int entry) const
{
    const ReaderState &state = _context.state;
    if (entry < 0 || entry >= state.entryCount() || entry >= state.verses.size())
        return false;
    const int chapter = state.chapters.at(entry);
    const int verse = state.verses.at(entry);
    switch (_context.plan.stopPoint()) {
        case StopPoint::chapter:
            return verse == chapterVerseCount(chapter);
        case StopPoint::part:
            return partEndsAt(chapter, verse);
        default:
            return false;
    }
}

void PlayerEvents::endAtStopPoint()
{
    StudyPlan &plan = _context.plan;
    if (plan.sleepDue)
        plan.setStopPoint(StopPoint::none);
    plan.sleepDue = false;
    runDetached(_context.player.pause(), QStringLiteral("pause at the stop point"));
    runDetached(_context.player.seekToCurrentStart(), QStringLiteral("seek to the verse after the stop point"));
}

void PlayerEvents::playingReported(bool playing)
{
    ReaderState &state = _context.state;
    if (playing) {
        // Without a current item playback starts at item 0 once it is there: its entry is
        // marked, so the page is recited highlighted and carries on at its end. Play pressed
        // while the items are not the entries shown (during a rebuild, or before a page load's)
        // marks nothing: the step that ends that rebuild marks the verse it plays. Pressed during
        // an in-place edit, whose item reports are ignored, it marks the verse once the edit ends.
        if (state.editingPlaylist)
            _playedDuringEdit = true;
        else if (_editor.followsShownEntries())
            _highlight.followItem(std::max(state.track, 0), _editor.layoutCount());
        state.isPlaying = true;
    } else {
        state.isPlaying = false;
    }
}

void PlayerEvents::playerStateReported(PlayerStateReport report)
{
    if (report.processingState != ProcessingState::completed)
        return;
    // While the repeat control edits the playlist its end is not the page's end yet: it is
    // looked at again once the edit is over.
    if (_context.state.editingPlaylist) {
        _completedDuringEdit = true;
        return;
    }
    playlistCompleted();
}

void PlayerEvents::editEnded()
{
    // Play pressed during the edit: the verse of the item the player stands at once the edit is
    // over is marked.
    if (std::exchange(_playedDuringEdit, false) && _context.state.isPlaying && _editor.followsShownEntries())
        _highlight.followItem(std::max(_context.state.track, 0), _editor.layoutCount());
    if (!std::exchange(_completedDuringEdit, false) || _context.player.processingState() != ProcessingState::completed)
        return;
    const std::optional<int> current = _context.player.currentIndex();
    if (current && *current + 1 < _context.playlist.length()) {
        // The edit put copies after the item that ended: the recitation goes on with them.
        startSeekToItem(_context.player, _context.playlist, *current + 1);
        return;
    }
    playlistCompleted();
}

void PlayerEvents::playlistCompleted()
{
    // The playlist of a page the user has left ended (its end met during an edit is looked at
    // only now): the new page's load, whose rebuild is still to come, carries the recitation
    // over. Its entries say nothing of where the recitation ended.
    if (!_editor.builtForShownEntries())
        return;
    ReaderState &state = _context.state;
    StudyPlan &plan = _context.plan;
    const int entries = state.entryCount();
    const bool lastPage = _context.setting.page == kLastPageIndex;
    const int recited = state.locationIndex;
    if (recited >= 0 && recited < entries && recited < state.verses.size() && plan.range()) {
        const VersePlace verse {state.chapters.at(recited), state.verses.at(recited)};
        const VerseRange &range = *plan.range();
        if (verse.chapter == range.last.chapter && verse.verse == range.last.verse) {
            passEnded();
            return;
        }
        if (plan.pass() != 0 && comesBefore(range.last, verse)) {
            // Recited past the range after a page turned away from it: the pass goes on at
            // the range's first verse.
            startPass();
            return;
        }
    }
    if (recited != -1 && (plan.sleepDue || plan.stopPoint() == StopPoint::page || stopsAfter(recited))) {
        if (plan.sleepDue)
            plan.setStopPoint(StopPoint::none);
        plan.sleepDue = false;
        _highlight.clear();
        runDetached(_context.player.stop(), QStringLiteral("stop at the stop point"));
        startSeekToItem(_context.player, _context.playlist, 0);
        return;
    }
    if (entries != 0 && state.locationIndex == entries - 1 && !lastPage) {
        // The page change that follows carries the recitation to the next page.
        _context.pager.animateToNextPage();
        return;
    }
    _highlight.clear();
    if (lastPage) {
        runDetached(_context.player.stop(), QStringLiteral("stop at the end of the book"));
        startSeekToItem(_context.player, _context.playlist, 0);
    }
}

void PlayerEvents::passEnded()
{
    StudyPlan &plan = _context.plan;
    if (plan.sleepDue || plan.stopPoint() == StopPoint::range || plan.lastPass()) {
        if (plan.sleepDue)
            plan.setStopPoint(StopPoint::none);
        plan.sleepDue = false;
        endRange();
        return;
    }
    plan.setPass(std::max(plan.pass(), 1) + 1);
    if (plan.pause().afterPass) {
        _passPause.start(plan.pause().seconds * 1000);
        return;
    }
    startPass();
}

void PlayerEvents::endRange()
{
    _context.plan.setPass(0);
    _highlight.clear();
    runDetached(_context.player.stop(), QStringLiteral("stop at the end of the range"));
    startSeekToItem(_context.player, _context.playlist, 0);
}

QCoro::Task<> PlayerEvents::realign(PageLoad load)
{
    // The load brought another page's entries than the playlist's: until its re-alignment
    // places the recitation on them, no entry of theirs is heard.
    if (_context.state.locationIndex != -1 && !_editor.builtForShownEntries())
        _highlight.leavePage();
    if (load.chapterRow != -1) {
        co_await alignChapter(load);
        co_return;
    }
    switch (load.restart) {
        case PlayerRestart::carryRecitationOver:
            co_await realignToPage(load);
            break;
        case PlayerRestart::keepPlaylistRestartVerse:
            _highlight.redrawOverNewRegions();
            runDetached(_context.player.seekToCurrentStart(), QStringLiteral("restart of the current verse"));
            break;
        case PlayerRestart::rebuildAtFirstVerse:
            co_await _editor.prepareList([this, load] { return standAtFirstItem(load); });
            break;
        case PlayerRestart::rebuildOnly:
            co_await _editor.prepareList();
            break;
    }
}

QCoro::Task<> PlayerEvents::realignToPage(PageLoad load)
{
    ReaderState &state = _context.state;
    if (const std::optional<VersePlace> start = _context.plan.startAt) {
        // A pass of the range starts on this page, at the range's first verse.
        co_await _editor.prepareList([this, load, start] { return startPassOnPage(load, *start); });
        co_return;
    }
    if (state.locationIndex == -1 && !state.recitationBetweenPages) {
        co_await _editor.prepareList([this, load] { return standAtFirstItem(load); });
        co_return;
    }

    int target = 0;
    if (state.goingBack) {
        state.goingBack = false;
        target = state.entryCount() - 1;
    }
    // A rebuild stops the player: playback it stopped, for this page or for a page this load
    // overtook, goes on here.
    const bool wasPlaying = _context.player.playing();
    co_await _editor.prepareList([this, load, target, wasPlaying] { return carryOver(load, target, wasPlaying); });
}

QCoro::Task<> PlayerEvents::startPassOnPage(PageLoad load, VersePlace first)
{
    _loader.ensureCurrent(load);
    // Taken only now: a load that overtook this one (a resize) still found it. A stop meanwhile
    // took it already: nothing is recited here.
    if (!std::exchange(_context.plan.startAt, std::nullopt)) {
        co_await standAtFirstItem(load);
        co_return;
    }
    co_await carryOver(load, std::max(0, entryOfVerse(_context.state, first)), true);
}

QCoro::Task<> PlayerEvents::carryOver(PageLoad load, int target, bool wasPlaying)
{
    _loader.ensureCurrent(load);
    const bool resume = takePlaybackToGoOn() || wasPlaying;
    // From -1, moving to the target is a change even when it equals the old index, so the
    // highlight is redrawn over the new page's region.
    _highlight.clear();
    if (target < 0 || _context.playlist.length() == 0)
        co_return; // a page without entries: nothing to recite here
    // A range that ends on this page leaves its later entries out of the playlist.
    co_await updateLocationAndSeek(std::min(target, _context.playlist.length() / _editor.layoutCount() - 1));
    if (resume)
        runDetached(_context.player.play(), QStringLiteral("play"));
}

bool PlayerEvents::takePlaybackToGoOn()
{
    const bool stopped = _editor.takeStoppedPlayback();
    const bool passStarting = std::exchange(_passStarting, false);
    return stopped || passStarting;
}

QCoro::Task<> PlayerEvents::standAtFirstItem(PageLoad load)
{
    _loader.ensureCurrent(load);
    // Play pressed while the page was being loaded: the rebuild stopped it (or, pressed during
    // the rebuild, it plays already), and it starts again from the page's first verse, marked
    // from no verse, so that what follows the highlight learns of it also when the page left
    // had the same index marked.
    const bool play = takePlaybackToGoOn() || _context.player.playing();
    _highlight.clear();
    if (play && _context.playlist.length() > 0) {
        co_await updateLocationAndSeek(0);
        runDetached(_context.player.play(), QStringLiteral("play"));
        co_return;
    }
    startSeekToItem(_context.player, _context.playlist, 0);
}

QCoro::Task<> PlayerEvents::alignChapter(PageLoad load)
{
    const auto chapters = chapterTable();
    if (load.chapterRow < 0 || std::size_t(load.chapterRow) >= chapters.size())
        throw RangeError(QStringLiteral("no chapter row %1").arg(load.chapterRow));
    const int firstEntry = chapters[std::size_t(load.chapterRow)].firstEntryOffset;
    co_await _editor.prepareList([this, load, firstEntry] { return standAtChapter(load, firstEntry); });
}

QCoro::Task<> PlayerEvents::standAtChapter(PageLoad load, int firstEntry)
{
    ReaderState &state = _context.state;
    _loader.ensureCurrent(load);
    const bool stoppedPlayback = _editor.takeStoppedPlayback();
    _passStarting = false;
    // The highlight is read now, after the rebuild, and moved before the seek: the player's
    // reports after it (items finishing) move it on from there. Play pressed while the page was
    // loading, which marks no verse there, counts as a verse highlighted: the rebuild stopped
    // it, or it plays already.
    const bool highlighted =
        state.locationIndex != -1 || state.recitationBetweenPages || stoppedPlayback || _context.player.playing();
    if (highlighted) {
        // From -1, as a carried-over recitation: the chapter's first entry is a move even when
        // it has the index highlighted on the page left, and what follows the highlight learns
        // of the new verse.
        _highlight.clear();
        _highlight.showEntry(firstEntry);
    }
    co_await _context.player.seek(firstEntry * _editor.layoutCount());
    if (highlighted)
        runDetached(_context.player.play(), QStringLiteral("play"));
}

QCoro::Task<> PlayerEvents::updateLocationAndSeek(int entry)
{
    _highlight.showEntry(entry);
    // In the playlist's layout: a repeat press may have changed the count, its edit still to come.
    co_await _context.player.seek(entry * _editor.layoutCount());
}

} // namespace lumara
