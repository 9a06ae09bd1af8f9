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
    : context_(context), editor_(editor)
{
}

void TransportControls::previousVerse()
{
    ReaderState &state = context_.state;
    const int highlighted = state.locationIndex;
    if (highlighted == 0) {
        if (context_.setting.page == 0)
            return; // no earlier page to recite from
        state.goingBack = true;
        context_.pager.animateToPreviousPage();
        return;
    }
    stepEntry(-1);
}

void TransportControls::nextVerse()
{
    ReaderState &state = context_.state;
    const int highlighted = state.locationIndex;
    if (state.entryCount() == highlighted + 1) {
        context_.pager.animateToNextPage();
        return;
    }
    stepEntry(+1);
}

void TransportControls::stepEntry(int step)
{
    const ReaderState &state = context_.state;
    if (state.locationIndex == -1 || state.track == -1)
        return;
    const int count = state.repetitionCount;
    if (count == 1) {
        AudioPlayer &player = context_.player;
        runDetached(step < 0 ? player.seekToPrevious() : player.seekToNext(),
                    step < 0 ? QStringLiteral("previous verse") : QStringLiteral("next verse"));
        return;
    }
    startSeekToItem(context_.player, context_.playlist, firstItemOfEntry(state.track, count) + step * count);
}

void TransportControls::playPause()
{
    AudioPlayer &player = context_.player;
    if (player.playing())
        runDetached(player.pause(), QStringLiteral("pause"));
    else
        runDetached(player.play(), QStringLiteral("play"));
}

QCoro::Task<> TransportControls::stop()
{
    ReaderState &state = context_.state;
    co_await context_.player.stop();
    state.locationIndex = -1;
    if (state.repetitionCount == 1) {
        runDetached(context_.player.seekToCurrentStart(), QStringLiteral("seek to the start of the verse"));
        co_return;
    }
    startSeekToItem(context_.player, context_.playlist, 0);
    state.repetitionCount = 1;
    co_await editor_.updatePlayList();
}

QCoro::Task<> TransportControls::chooseReciter(QString displayName)
{
    ReaderState &state = context_.state;
    const int row = context_.catalogue.rowOfDisplayName(displayName);
    if (row < 0)
        throw RangeError(QStringLiteral("no reciter is named \"%1\"").arg(displayName));
    state.reciterIndex = row;
    co_await editor_.prepareList();
    co_await context_.player.seekToCurrentStart();
    runDetached(context_.player.play(), QStringLiteral("play"));
}

} // namespace lumara
