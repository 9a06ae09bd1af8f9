#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace lumara {

// What one random sequence of reader actions did.
struct ScenarioResult {
    std::uint64_t seed = 0;
    // The actions taken, one line each, in order.
    QStringList actions;
    // The invariant that did not hold once the sequence had settled; empty when all held.
    QString failure;
};

// Drives recitation on the fake engine, whose replies each take a random number of event-loop
// turns, through `actionCount` random actions (page turns and jumps, chapter choices, resizes,
// reading switches, play, pause, stop, verse steps, repeat presses, reciter changes, long
// presses, failing and finishing items, a range set and cleared, pauses on and off, stop points
// and the sleep timer running out, speed changes, and hide and test: hiding on and off, the
// next word or verse revealed, hiding back, revealing as recited on and off), letting a random
// number of turns pass between them; half the sequences hide the words first.
// Throughout, every verse the highlight is reported to move to must be heard or about to be:
// the player stands at it when the report is made, or comes to it at its next report of an
// item, before the highlight moves on. Once everything has settled it checks that the playlist
// is the current page's entries times the repetition count (up to a range's last verse on its
// page), each item with the pause asked for, that a pass lies within the passes asked for, that
// the highlight is the entry of the player's item, that no edit is still marked running, that
// a recitation the user had playing still plays, that the player and the engine run at the
// speed asked last, that nothing reported an unexpected error, and that hiding kept its
// promises (HidingCheck). Everything follows from the seed: running it again replays it.
ScenarioResult runRecitationScenario(std::uint64_t seed, int actionCount);

} // namespace lumara
