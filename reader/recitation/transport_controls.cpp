#include "reader/recitation/transport_controls.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/platform/audio/concatenating_playlist.h"
#include "reader/platform/detached.h"
#include "reader/platform/reader_error.h"
#include "reader/pages/page_navigator.h"
#include "reader/recitation/playlist_editor.h"
#include "reader/recitation/recitation_context.h"
#include "reader/recitation/reciter_catalogue.h"
#include "reader/recitation/seek_to_item.h"
#include "reader/recitation/study_plan.h"
#include "reader/recitation/verse_highlight.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

namespace lumara {

namespace {

// The first item of the entry that item `track` (an item, so not negative) belongs to.
int firstItemOfEntry(int track, int count)
{
    return track - track % count;
}

} // namespace

TransportControls::TransportControls(const RecitationContext &context, PlaylistEditor &editor)
    : _context(context), _editor(editor)
{
}

void TransportControls::previousVerse()
{
    ReaderState &state = _context.state;
    const int highlighted = state.locationIndex;
    if (highlighted == 0) {
        if (_context.setting.page == 0)
            return; // no earlier page to recite from
        state.goingBack = true;
        _context.pager.animateToPreviousPage();
        return;
    }
    stepEntry(-1);
}

void TransportControls::nextVerse()
{
    ReaderState &state = _context.state;
    const int highlighted = state.locationIndex;
    if (state.entryCount() == highlighted + 1) {
        _context.pager.animateToNextPage();
        return;
    }
    stepEntry(+1);
}

void TransportControls::stepEntry(int step)
{
    const ReaderState &state = _context.state;
    if (state.locationIndex == -1 || state.track == -1)
        return;
    const int count = _editor.layoutCount();
    _context.plan.steppedTo = count == 1 ? state.track + step : firstItemOfEntry(state.track, count) + step * count;
    if (count == 1) {
        AudioPlayer &player = _context.player;
        runDetached(step < 0 ? player.seekToPrevious() : player.seekToNext(),
                    step < 0 ? QStringLiteral("previous verse") : QStringLiteral("next verse"));
        return;
    }
    startSeekToItem(_context.player, _context.playlist, firstItemOfEntry(state.track, count) + step * count);
}

void TransportControls::playPause()
{
    AudioPlayer &player = _context.player;
    _editor.takeStoppedPlayback(); // whatever a rebuild stopped, the user decides now
    if (player.playing())
        runDetached(player.pause(), QStringLiteral("pause"));
    else
        runDetached(player.play(), QStringLiteral("play"));
}

QCoro::Task<> TransportControls::stop()
{
    ReaderState &state = _context.state;
    _editor.takeStoppedPlayback(); // nothing stopped by a rebuild goes on after a stop
    // A stop ends the recitation of a range; the range stays set for the next play.
    _context.plan.setPass(0);
    _context.plan.steppedTo = -1;
    _context.plan.startAt.reset();
    co_await _context.player.stop();
    VerseHighlight(state).clear();
    if (state.repetitionCount == 1) {
        runDetached(_context.player.seekToCurrentStart(), QStringLiteral("seek to the start of the verse"));
        co_return;
    }
    startSeekToItem(_context.player, _context.playlist, 0);
    state.repetitionCount = 1;
    co_await _editor.updatePlaylist();
}

QCoro::Task<> TransportControls::chooseReciter(QString displayName)
{
    ReaderState &state = _context.state;
    const int row = _context.catalogue.rowOfDisplayName(displayName);
    if (row < 0)
        throw RangeError(QStringLiteral("no reciter is named \"%1\"").arg(displayName));
    state.reciterIndex = row;
    co_await _editor.prepareList();
    _editor.takeStoppedPlayback(); // it plays on in any case
    // The verse played is marked here, since no playing report comes when play was pressed
    // during the rebuild. When the rebuild laid out a page just loaded, in place of the load's
    // own, it moves there from no verse, so that what follows the highlight learns of it.
    // A page load that replaced the entries during the rebuild places the recitation with its
    // own rebuild, still to come.
    VerseHighlight highlight(state);
    if (_editor.rebuiltForAnotherPage())
        highlight.clear();
    if (_editor.followsShownEntries())
        highlight.followItem(_context.player.currentIndex().value_or(0), _editor.layoutCount());
    co_await _context.player.seekToCurrentStart();
    runDetached(_context.player.play(), QStringLiteral("play"));
}

} // namespace lumara
