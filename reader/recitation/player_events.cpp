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
#include "reader/state/mushaf_tables.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <utility>

namespace lumara {

PlayerEvents::PlayerEvents(const RecitationContext &context, PlaylistEditor &editor)
    : _context(context), _editor(editor)
{
    _editor.setEditEnded([this] { editEnded(); });
}

QCoro::Task<> PlayerEvents::init(VerseLocationLoader &loader)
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
    // Reports made before this point: what the player holds now.
    playerStateReported({player.playing(), player.processingState()});
    playingReported(player.playing());
    if (player.currentIndex())
        currentItemReported(player.currentIndex());
    _loader = &loader;
    loader.setRealignment([this](PageLoad load) { return realign(load); });

    if (_context.setting.isHafs())
        co_await loader.readFile(VerseLocationLoader::pathForPage(_context.setting.page),
                                 PlayerRestart::carryRecitationOver);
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
    state.track = *item;
    if (state.locationIndex != -1)
        state.locationIndex = state.track / _editor.layoutCount();
}

void PlayerEvents::playingReported(bool playing)
{
    ReaderState &state = _context.state;
    if (playing) {
        // Without a current item (play pressed while the playlist is being rebuilt) playback
        // starts at item 0 once it is there: its entry is marked, so the page is recited
        // highlighted and carries on at its end.
        state.locationIndex = state.track < 0 ? 0 : state.track / _editor.layoutCount();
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
    ReaderState &state = _context.state;
    const int entries = state.entryCount();
    const bool lastPage = _context.setting.page == kLastPageIndex;
    if (entries != 0 && state.locationIndex == entries - 1 && !lastPage) {
        // The page change that follows carries the recitation to the next page.
        _context.pager.animateToNextPage();
        return;
    }
    state.locationIndex = -1;
    if (lastPage) {
        runDetached(_context.player.stop(), QStringLiteral("stop at the end of the book"));
        startSeekToItem(_context.player, _context.playlist, 0);
    }
}

QCoro::Task<> PlayerEvents::realign(PageLoad load)
{
    ReaderState &state = _context.state;
    if (load.chapterRow != -1) {
        co_await alignChapter(load);
        co_return;
    }
    switch (load.restart) {
        case PlayerRestart::carryRecitationOver:
            co_await realignToPage(load);
            break;
        case PlayerRestart::keepPlaylistRestartVerse: {
            // Two changes of value: the highlight is redrawn over the regions of the new width.
            const int highlighted = state.locationIndex;
            state.locationIndex = -1;
            state.locationIndex = highlighted;
            runDetached(_context.player.seekToCurrentStart(), QStringLiteral("restart of the current verse"));
            break;
        }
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
    if (state.locationIndex == -1) {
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

QCoro::Task<> PlayerEvents::carryOver(PageLoad load, int target, bool wasPlaying)
{
    _loader->ensureCurrent(load);
    const bool resume = _editor.takeStoppedPlayback() || wasPlaying;
    // From -1, moving to the target is a change even when it equals the old index, so the
    // highlight is redrawn over the new page's region.
    _context.state.locationIndex = -1;
    if (target < 0 || _context.playlist.length() == 0)
        co_return; // a page without entries: nothing to recite here
    co_await updateLocationAndSeek(target);
    if (resume)
        runDetached(_context.player.play(), QStringLiteral("play"));
}

QCoro::Task<> PlayerEvents::standAtFirstItem(PageLoad load)
{
    _loader->ensureCurrent(load);
    // Play pressed while the page was being loaded: the rebuild stopped it, and it starts
    // again from the page's first verse.
    if (_editor.takeStoppedPlayback() && _context.playlist.length() > 0) {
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
    _loader->ensureCurrent(load);
    _editor.takeStoppedPlayback(); // the chapter plays when a verse was highlighted
    // The highlight is read now, after the rebuild, and moved before the seek: the player's
    // reports after it (items finishing) move it on from there.
    const bool highlighted = state.locationIndex != -1;
    if (highlighted)
        state.locationIndex = firstEntry;
    co_await _context.player.seek(firstEntry * _editor.layoutCount());
    if (highlighted)
        runDetached(_context.player.play(), QStringLiteral("play"));
}

QCoro::Task<> PlayerEvents::updateLocationAndSeek(int entry)
{
    ReaderState &state = _context.state;
    state.locationIndex = entry;
    // In the playlist's layout: a repeat press may have changed the count, its edit still to come.
    co_await _context.player.seek(entry * _editor.layoutCount());
}

} // namespace lumara
