/*
 * Presses one point of a four-verse page in a fresh rig for each case and checks which entry
 * starts to recite. Cases that expect no entry compare the highlight, the item and the playing
 * state with those taken just before the press.
 */
#include "recitation_rig.h"

#include "reader/recitation/long_press.h"

#include <gtest/gtest.h>

namespace lumara {
namespace {

// The rig's pages are drawn 400 wide; entry k covers rows 16k .. 16k + 16 across the page.
QPointF inEntry(int entry)
{
    // The middle of the entry's band: entry 2 covers 32 to 48, so its point is (200, 40).
    return {200, 16.0 * entry + 8};
}

struct LongPressCase {
    const char *name;
    int repetitionCount;
    int playingItem; // item playing before the press; -1: the player stands still
    QString reading;
    bool entriesLoaded;
    bool overlap; // entry 1's region covers entry 0's as well
    QPointF position;
    int expectedEntry; // -1: nothing happens
};

TEST(LongPressTest, StartsRecitationAtTheFirstEntryUnderThePress)
{
    const QList<LongPressCase> cases = {
        {"on entry 2", 1, -1, "hafs", true, false, inEntry(2), 2},
        {"on entry 3 while entry 0 plays", 1, 0, "hafs", true, false, inEntry(3), 3},
        {"on entry 1 with three repetitions", 3, -1, "hafs", true, false, inEntry(1), 1},
        {"where two regions overlap, the lower entry wins", 1, -1, "hafs", true, true, inEntry(0), 0},
        {"below every region", 1, -1, "hafs", true, false, {200, 300}, -1},
        {"in another reading", 1, -1, "warsh", true, false, inEntry(2), -1},
        {"while the page is being read", 1, -1, "hafs", false, false, inEntry(2), -1},
    };
    for (const LongPressCase &c : cases) {
        SCOPED_TRACE(c.name);
        RecitationRig rig;
        rig.writePage(10, 4);
        rig.start(10);
        // Goes through the repeat step itself, so the playlist holds the copies too; a count that
        // the steps never reach would loop forever.
        while (rig.state.repetitionCount != c.repetitionCount)
            rig.await(rig.recitation.repetitionStep());
        if (c.playingItem >= 0)
            rig.playAt(c.playingItem);
        rig.setting.reading = c.reading;
        // Without regions no entry can be found under the press, although the playlist is already
        // there.
        if (!c.entriesLoaded)
            rig.state.locations.clear();
        // Entry 1 then covers 0 to 32, so the press at (200, 8) lies in both regions and entry 0
        // has to win.
        if (c.overlap)
            rig.state.locations[1] = Region(rig.state.locations[0].path().united(rig.state.locations[1].path()));
        const int indexBefore = rig.state.locationIndex;
        const std::optional<int> itemBefore = rig.player.currentIndex();
        const bool playingBefore = rig.player.playing();

        rig.await(handleLongPress(rig.setting, rig.state, rig.recitation, c.position));

        if (c.expectedEntry < 0) {
            EXPECT_EQ(rig.state.locationIndex, indexBefore);
            EXPECT_EQ(rig.player.currentIndex(), itemBefore);
            EXPECT_EQ(rig.player.playing(), playingBefore);
            continue;
        }
        EXPECT_EQ(rig.state.locationIndex, c.expectedEntry);
        // Each entry takes as many items as there are repetitions, and recitation starts at its
        // first copy: entry 1 with three repetitions is item 3.
        EXPECT_EQ(rig.player.currentIndex(), c.expectedEntry * c.repetitionCount);
        EXPECT_TRUE(rig.player.playing());
        EXPECT_TRUE(rig.unhandledErrors.isEmpty()) << rig.unhandledErrors.join('\n').toStdString();
    }
}

} // namespace
} // namespace lumara
