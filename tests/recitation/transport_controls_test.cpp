// The player bar's actions: verse steps inside a page and across page boundaries, play/pause,
// stop and the reciter choice.
#include "recitation_rig.h"

#include <gtest/gtest.h>

using namespace lumara;

namespace {

// The player's item index divided by the repetition count gives the entry, and a step goes to the
// first copy of the neighbouring entry whichever copy is playing. With count 3, item 13 is the
// second copy of entry 4 (13 / 3 = 4, remainder 1), so next lands on 5 * 3 = 15 and previous on 3
// * 3 = 9.
TEST(VerseStepTest, StepsJumpWholeEntries)
{
    struct Case {
        const char *name;
        int count;
        int item;
        bool forward;
        int itemAfter;
        int highlightedAfter;
    };
    const Case cases[] = {
        {"count 3, item 13: next is entry 5", 3, 13, true, 15, 5},
        {"count 3, item 13: previous is entry 3", 3, 13, false, 9, 3},
        {"count 1, entry 4: next", 1, 4, true, 5, 5},
        {"count 1, entry 4: previous", 1, 4, false, 3, 3},
        {"count 2, first copy of entry 1: previous is entry 0", 2, 2, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecitationRig rig;
        rig.writePage(30, 8);
        rig.state.repetitionCount = c.count;
        rig.start(30);
        rig.playAt(c.item);

        if (c.forward)
            rig.recitation.nextVerse();
        else
            rig.recitation.previousVerse();
        rig.settle();

        EXPECT_EQ(rig.player.currentIndex(), c.itemAfter);
        EXPECT_EQ(rig.state.locationIndex, c.highlightedAfter);
        // Every case has a neighbouring entry on the same page, so no step may turn the page.
        EXPECT_TRUE(rig.pager.turns.isEmpty());
    }
}

// Steps past the first or last entry continue on the adjacent page: forward lands on its entry 0,
// backward on its last entry. At pages 0 and 603, the ends of the book, the step leaves page and
// entry as they were.
TEST(VerseStepTest, StepsAtThePageEdgesTurnThePage)
{
    struct Case {
        const char *name;
        std::int64_t page;
        int entry;
        bool forward;
        bool playing;
        std::int64_t pageAfter;
        int highlightedAfter;
    };
    const Case cases[] = {
        {"next from the last entry", 30, 4, true, true, 31, 0},
        {"previous from the first entry", 30, 0, false, true, 29, 5},
        {"previous from the first entry, paused", 30, 0, false, false, 29, 5},
        {"next from the last entry of the book", 603, 4, true, true, 603, 4},
        {"previous from the first entry of the book", 0, 0, false, true, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecitationRig rig;
        // The pages get different lengths, 5 entries here, 6 before and 3 after, so landing on
        // entry 5 after going back can only be the previous page's last entry.
        rig.writePage(c.page, 5, 7);
        if (c.page > 0)
            rig.writePage(c.page - 1, 6, 6);
        if (c.page < 603)
            rig.writePage(c.page + 1, 3, 8);
        rig.start(c.page);
        rig.playAt(c.entry);
        if (!c.playing)
            rig.await(rig.player.pause());

        if (c.forward)
            rig.recitation.nextVerse();
        else
            rig.recitation.previousVerse();
        rig.settle();

        EXPECT_EQ(rig.setting.page, c.pageAfter);
        EXPECT_EQ(rig.state.locationIndex, c.highlightedAfter);
        EXPECT_EQ(rig.player.currentIndex(), c.highlightedAfter);
        // The page turn must carry over whether the player was running: the paused case has to
        // arrive still paused.
        EXPECT_EQ(rig.player.playing(), c.playing);
        // goingBack has to be down again once the turn has settled, after backward steps as well.
        EXPECT_FALSE(rig.state.goingBack);
        EXPECT_TRUE(rig.unhandledErrors.isEmpty()) << rig.unhandledErrors.join('\n').toStdString();
    }
}

TEST(VerseStepTest, StepsWithoutAVerseDoNothingUnlessThePageIsStillEmpty)
{
    RecitationRig rig;
    rig.writePage(30, 5);
    rig.start(30);
    // Drops whatever start sent to the backend, so that a command found below can only come from
    // the two steps.
    rig.fake->clearRecords();
    rig.recitation.previousVerse();
    rig.recitation.nextVerse();
    rig.settle();
    EXPECT_TRUE(rig.pager.turns.isEmpty());
    EXPECT_TRUE(rig.fake->commands().isEmpty());

    rig.state.chapters.clear(); // the page's file is still being read
    rig.recitation.nextVerse();
    // Checked without settling, so the turn has to be requested inside nextVerse itself.
    EXPECT_EQ(rig.pager.turns, QStringList {"next"});
}

// With count 2, item 6 is the first copy of entry 3, so a previous entry exists and only the
// missing track can keep the step from acting.
TEST(VerseStepTest, PreviousVerseWithoutCurrentItemDoesNothing)
{
    RecitationRig rig;
    rig.writePage(30, 5);
    rig.state.repetitionCount = 2;
    rig.start(30);
    rig.playAt(6);
    rig.state.track = -1; // as between a rebuild's clear and its append
    rig.fake->clearRecords();

    rig.recitation.previousVerse();
    rig.settle();
    EXPECT_TRUE(rig.fake->commands().isEmpty());
    EXPECT_TRUE(rig.unhandledErrors.isEmpty()) << rig.unhandledErrors.join('\n').toStdString();
}

TEST(PlayPauseTest, PausesKeepingTheHighlightAndResumes)
{
    RecitationRig rig;
    rig.writePage(30, 5);
    rig.start(30);
    rig.playAt(3);

    rig.recitation.playPause();
    rig.settle();
    EXPECT_FALSE(rig.state.isPlaying);
    EXPECT_EQ(rig.state.locationIndex, 3);

    rig.recitation.playPause();
    rig.settle();
    EXPECT_TRUE(rig.state.isPlaying);
    EXPECT_EQ(rig.state.locationIndex, 3);
    EXPECT_EQ(rig.player.currentIndex(), 3);
}

TEST(StopTest, StopsRemovesTheHighlightAndGoesBackToOneItemPerEntry)
{
    struct Case {
        int count;
        int entry;
        int itemAfter;
    };
    for (const Case c : {Case {1, 6, 6}, Case {4, 6, 0}}) {
        SCOPED_TRACE(::testing::Message() << "count " << c.count);
        RecitationRig rig;
        rig.writePage(30, 8);
        rig.state.repetitionCount = c.count;
        rig.start(30);
        // The remainder binds before the addition: count 1 gives 6 * 1 + 0 = item 6, and count 4
        // gives 6 * 4 + 1 = item 25, the second copy of entry 6.
        rig.playAt(c.entry * c.count + 1 % c.count);

        rig.await(rig.recitation.stop());

        EXPECT_FALSE(rig.player.playing());
        EXPECT_FALSE(rig.state.isPlaying);
        EXPECT_EQ(rig.state.locationIndex, -1);
        EXPECT_EQ(rig.state.repetitionCount, 1);
        EXPECT_EQ(rig.playlist.length(), 8);
        EXPECT_EQ(rig.state.playlistAddresses.size(), 8);
        // With count 1 the playlist already has one item per entry and the player stays at item 6.
        // With count 4 the 32 items shrink to 8 and the player ends at item 0.
        EXPECT_EQ(rig.player.currentIndex(), c.itemAfter);
        EXPECT_FALSE(rig.state.editingPlaylist);
    }
}

TEST(ReciterChoiceTest, RebuildsWithTheNewReciterAndPlays)
{
    for (const bool wasPlaying : {false, true}) {
        SCOPED_TRACE(wasPlaying ? "while playing" : "while idle");
        RecitationRig rig;
        rig.writePage(30, 5);
        rig.start(30);
        if (wasPlaying)
            rig.playAt(2);
        const ReciterCatalogue &catalogue = ReciterCatalogue::builtIn();

        rig.await(rig.recitation.chooseReciter(catalogue.at(29).displayName));

        EXPECT_EQ(rig.state.reciterIndex, 29);
        // Ends the test on a wrong size, since the loop below would check nothing on an empty
        // list.
        ASSERT_EQ(rig.state.playlistAddresses.size(), 5);
        for (const QString &address : rig.state.playlistAddresses)
            EXPECT_TRUE(address.startsWith(rig.audioBase + "data/" + catalogue.at(29).serverFolder + "/"))
                << address.toStdString();
        EXPECT_EQ(rig.queue(), rig.state.playlistAddresses);
        // Choosing a reciter starts playback from entry 0 whether the player was idle or at entry
        // 2.
        EXPECT_TRUE(rig.player.playing());
        EXPECT_EQ(rig.state.locationIndex, 0);
    }
}

TEST(ReciterChoiceTest, AnUnknownNameChangesNothing)
{
    RecitationRig rig;
    rig.writePage(30, 5);
    rig.start(30);
    EXPECT_ANY_THROW(lumara::testing::waitFor(rig.recitation.chooseReciter("nobody")));
    EXPECT_EQ(rig.state.reciterIndex, 0);
}

} // namespace
