/*
 * Lays out a page's recitation in two phases: it first computes the addresses and items from the
 * shared state without waiting, then swaps them into the player step by step.
 */
#include "reader/recitation/playlist_builder.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/platform/audio/concatenating_playlist.h"
#include "reader/platform/reader_error.h"
#include "reader/recitation/audio_address.h"
#include "reader/recitation/recitation_context.h"
#include "reader/recitation/study_plan.h"
#include "reader/state/reader_state.h"

namespace lumara {

QCoro::Task<> prepareList(const RecitationContext &context, const StudyPlan &plan, PageEntries entries)
{
    ReaderState &state = context.state;

    // All addresses in one pass without a wait: one reciter and one count for the whole page.
    state.playlistAddresses.clear();
    QList<PlaylistItem> items;
    // Read before the first wait, so a plan changed during the player operations does not affect
    // these items.
    const ItemPause pause = itemPause(plan.pause());
    bool rangeEnded = false;
    for (int entry = 0; entry < entries.chapters.size() && !rangeEnded; ++entry) {
        if (entry >= entries.verses.size())
            throw RangeError(QStringLiteral("entry %1 has a chapter number but no verse number").arg(entry));
        // Set before this entry's items are appended, so the range's last verse is still included:
        // with verses 5, 6, 7 and a range ending at 6, only 7 is left out.
        rangeEnded = plan.range() && plan.range()->last.chapter == entries.chapters.at(entry)
            && plan.range()->last.verse == entries.verses.at(entry);
        const QString address = audioAddress(context.audioBase, context.catalogue, state.reciterIndex,
                                             entries.chapters.at(entry), entries.verses.at(entry));
        const int copies = state.repetitionCount < 2 ? 1 : state.repetitionCount.value();
        for (int copy = 0; copy < copies; ++copy) {
            state.playlistAddresses.append(address);
            items.append(makePlaylistItem(address, pause));
        }
    }

    // Until addAll ends, playlistAddresses already describes the new items while the player holds
    // the old ones or none.
    co_await context.player.stop();
    co_await context.playlist.clear();
    co_await context.playlist.addAll(std::move(items));
}

} // namespace lumara
