/*
 * Turns the player's stopped item into a verse index, then seeks to its neighbour and plays from
 * there.
 */
#include "reader/screen/stopped_verse_step.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/recitation/recitation.h"
#include "reader/state/reader_state.h"

#include <algorithm>

namespace lumara {

QCoro::Task<> startBesideStoppedVerse(Recitation &recitation, const ReaderState &state, const AudioPlayer &player,
                                      int step)
{
    const int entries = state.entryCount();
    if (entries == 0)
        co_return;
    // Each verse has as many items as the repetition count.
    const int stoppedAt = player.currentIndex().value_or(0) / std::max(1, int(state.repetitionCount));
    // With three repetitions, item 7 is verse index 7 / 3 = 2, and step +1 seeks to 3.
    co_await recitation.updateLocationAndSeek(std::clamp(stoppedAt + step, 0, entries - 1));
    co_await recitation.play();
}

} // namespace lumara
