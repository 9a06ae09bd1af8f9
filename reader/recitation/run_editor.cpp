#include "reader/recitation/run_editor.h"

#include "reader/platform/audio/concatenating_playlist.h"
#include "reader/state/reader_state.h"

namespace lumara {

namespace {

QCoro::Task<> removeItem(ReaderState &state, ConcatenatingPlaylist &playlist, int index)
{
    co_await playlist.removeAt(index);
    state.playlistAddresses.removeAt(index);
}

QCoro::Task<> insertCopy(ReaderState &state, ConcatenatingPlaylist &playlist, int index, QString address,
                         ItemPause pause)
{
    co_await playlist.insert(index, makePlaylistItem(address, pause));
    state.playlistAddresses.insert(index, address);
}

} // namespace

QCoro::Task<> shrinkRuns(ReaderState &state, ConcatenatingPlaylist &playlist)
{
    const QStringList &src = state.playlistAddresses;
    const int start = state.track >= 0 && state.track < src.size() ? state.track : 0;

    // The run of the player's item: first the copies after the item, then those before it.
    while (start + 1 < src.size() && src.at(start) == src.at(start + 1))
        co_await removeItem(state, playlist, start + 1);
    for (int j = start - 1; j >= 0 && src.at(j + 1) == src.at(j); --j)
        co_await removeItem(state, playlist, j);

    // Every other run.
    for (int j = 0; j < src.size();) {
        int k = j + 1;
        while (k < src.size() && src.at(j) == src.at(k))
            co_await removeItem(state, playlist, k);
        j = k;
    }
}

QCoro::Task<> growRuns(ReaderState &state, ConcatenatingPlaylist &playlist, ItemPause pause)
{
    const QStringList &src = state.playlistAddresses;
    if (src.size() == 1) {
        co_await insertCopy(state, playlist, 0, src.at(0), pause);
        co_return;
    }

    // Walk the runs with the address of the run being walked; a copy goes in where the next
    // run starts, or before the very last item.
    QString runAddress;
    int i = 0;
    while (i < src.size()) {
        if (src.at(i) != runAddress && i == 0) {
            runAddress = src.at(0);
            i = 1;
        } else if (src.at(i) != runAddress) {
            co_await insertCopy(state, playlist, i, runAddress, pause);
            runAddress = src.at(i + 1);
            i = i + 1;
        } else if (i == src.size() - 1) {
            co_await insertCopy(state, playlist, i, runAddress, pause);
            break;
        } else {
            i = i + 1;
        }
    }
}

} // namespace lumara
