// The playlist of a page: the builder's layout, the in-place run edits of the repeat control,
// and the queue that keeps edits from overlapping.
#include "recitation_rig.h"

#include "reader/recitation/playlist_edit_queue.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace lumara;

namespace {

class PlaylistEditTest : public ::testing::Test {
protected:
    // The layout of a page of `entries` verses of chapter 2 with `count` items per entry.
    QStringList layout(int entries, int count) const
    {
        QStringList addresses;
        for (int verse = 1; verse <= entries; ++verse)
            for (int copy = 0; copy < count; ++copy)
                addresses << rig.address(2, verse);
        return addresses;
    }

    void expectLayout(int entries, int count)
    {
        EXPECT_EQ(rig.state.playlistAddresses, layout(entries, count));
        EXPECT_EQ(rig.queue(), layout(entries, count)) << "the engine's queue mirrors playlistAddresses";
        EXPECT_EQ(rig.playlist.length(), entries * count);
    }

    RecitationRig rig;
};

TEST_F(PlaylistEditTest, BuilderLaysOutCountItemsPerEntry)
{
    struct Case {
        int entries;
        int count;
    };
    for (const Case c : {Case {4, 1}, Case {4, 3}, Case {0, 2}, Case {1, 7}}) {
        SCOPED_TRACE(::testing::Message() << c.entries << " entries, count " << c.count);
        RecitationRig fresh;
        fresh.writePage(10, c.entries);
        fresh.state.repetitionCount = c.count;
        fresh.start(10);
        QStringList expected;
        for (int verse = 1; verse <= c.entries; ++verse)
            for (int copy = 0; copy < c.count; ++copy)
                expected << fresh.address(2, verse);
        EXPECT_EQ(fresh.state.playlistAddresses, expected);
        EXPECT_EQ(fresh.queue(), expected);
        EXPECT_FALSE(fresh.player.playing());
        EXPECT_TRUE(fresh.unhandledErrors.isEmpty()) << fresh.unhandledErrors.join('\n').toStdString();
    }
}

TEST_F(PlaylistEditTest, BuilderGivesChapterOpeningsTheReciterVerseZeroFile)
{
    rig.writePage(10, {{18, 0}, {18, 1}});
    rig.state.reciterIndex = 1; // plays 110000.mp3 for every chapter opening
    rig.start(10);
    ASSERT_EQ(rig.state.playlistAddresses.size(), 2);
    EXPECT_TRUE(rig.state.playlistAddresses[0].endsWith("/110000.mp3")) << rig.state.playlistAddresses[0].toStdString();
    EXPECT_TRUE(rig.state.playlistAddresses[1].endsWith("/018001.mp3"));
}

TEST_F(PlaylistEditTest, TheReportsOfARebuildDoNotMoveTheHighlight)
{
    rig.writePage(10, 8);
    rig.start(10);
    rig.playAt(5);
    ASSERT_EQ(rig.state.locationIndex, 5);

    const QSignalSpy notifications(&rig.state, &ReaderState::locationIndexChanged);
    // The re-alignment that keeps the playlist of the page and only rebuilds it.
    rig.await(rig.pageChanges.load(VerseLocationLoader::pathForPage(10), PlayerRestart::rebuildOnly));

    EXPECT_EQ(rig.state.locationIndex, 5);
    EXPECT_EQ(notifications.count(), 0) << "not moved to entry 0 by the append's report, nor put back";
    EXPECT_FALSE(rig.player.playing());
    EXPECT_EQ(rig.state.track, 0);
    expectLayout(8, 1);
}

// Growing by one while the fourth of five verses plays: the verse goes on and is heard once more.
TEST_F(PlaylistEditTest, GrowingDuringAVerseKeepsItPlayingAndRepeatsIt)
{
    rig.writePage(10, 5);
    rig.start(10);
    rig.playAt(3);
    rig.fake->clearRecords();

    rig.await(rig.recitation.repetitionStep());

    EXPECT_EQ(rig.state.repetitionCount, 2);
    expectLayout(5, 2);
    EXPECT_EQ(rig.player.currentIndex(), 6);
    EXPECT_EQ(rig.commandCount("insert"), 5);
    EXPECT_EQ(rig.commandCount("load") + rig.commandCount("unload") + rig.commandCount("pause"), 0)
        << "the sound was not interrupted: " << rig.fake->commands().join(", ").toStdString();
    EXPECT_EQ(rig.state.locationIndex, 3);
    EXPECT_FALSE(rig.state.editingPlaylist);

    rig.fake->finishCurrent();
    EXPECT_EQ(rig.player.currentIndex(), 7);
    EXPECT_EQ(rig.state.locationIndex, 3) << "entry 3 once more";
    rig.fake->finishCurrent();
    EXPECT_EQ(rig.state.locationIndex, 4);
}

// 7 to 1 while item 17 (entry 2) plays: every other copy goes, the same file plays on as item 2.
TEST_F(PlaylistEditTest, ShrinkingDuringAVerseKeepsTheItemBeingPlayed)
{
    rig.writePage(10, 5);
    rig.state.repetitionCount = 7;
    rig.start(10);
    rig.playAt(17);
    const quint64 playing = rig.playlist.items().at(17).id;
    rig.fake->clearRecords();

    rig.await(rig.recitation.repetitionStep());

    EXPECT_EQ(rig.state.repetitionCount, 1);
    expectLayout(5, 1);
    EXPECT_EQ(rig.commandCount("remove"), 30);
    EXPECT_EQ(rig.commandCount("load") + rig.commandCount("unload"), 0)
        << rig.fake->commands().join(", ").toStdString();
    ASSERT_EQ(rig.player.currentIndex(), 2);
    EXPECT_EQ(rig.playlist.items().at(2).id, playing);
    EXPECT_EQ(rig.state.locationIndex, 2);
    EXPECT_TRUE(rig.player.playing());

    rig.fake->finishCurrent();
    EXPECT_EQ(rig.state.locationIndex, 3);
}

TEST_F(PlaylistEditTest, EditsWithThePlayerStoppedOrTinyPlaylists)
{
    struct Case {
        const char *name;
        int entries;
        int countBefore;
        int countAfter;
        int trackAfter;
    };
    const Case cases[] = {
        {"7 to 1 stopped", 5, 7, 1, 0},
        {"one item gets its copy, put before the player's item", 1, 1, 2, 1},
        {"empty playlist: only the count changes", 0, 2, 3, -1},
        {"empty playlist back to 1", 0, 7, 1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecitationRig fresh;
        fresh.writePage(10, c.entries);
        fresh.state.repetitionCount = c.countBefore;
        fresh.start(10);
        fresh.state.track = 4; // ends as the player's item, -1 without one
        fresh.await(fresh.recitation.repetitionStep());

        EXPECT_EQ(fresh.state.repetitionCount, c.countAfter);
        QStringList expected;
        for (int verse = 1; verse <= c.entries; ++verse)
            for (int copy = 0; copy < c.countAfter; ++copy)
                expected << fresh.address(2, verse);
        EXPECT_EQ(fresh.state.playlistAddresses, expected);
        EXPECT_EQ(fresh.queue(), expected);
        EXPECT_EQ(fresh.state.track, c.trackAfter);
        EXPECT_FALSE(fresh.state.editingPlaylist);
    }
}

TEST_F(PlaylistEditTest, ShrinkingWhilePlayingWithoutATrackStartsAtTheFirstItem)
{
    rig.writePage(10, 2);
    rig.state.repetitionCount = 7;
    rig.start(10);
    rig.playAt(7);        // entry 1
    rig.state.track = -1; // as when the player last reported no current item

    rig.await(rig.recitation.repetitionStep());

    expectLayout(2, 1);
    EXPECT_EQ(rig.player.currentIndex(), 1);
    EXPECT_EQ(rig.state.track, 1);
    EXPECT_TRUE(rig.player.playing());
}

TEST_F(PlaylistEditTest, ItemReportsDuringAnEditDoNotMoveTheHighlight)
{
    rig.writePage(10, 3);
    rig.start(10);
    rig.playAt(1);
    std::vector<std::pair<int, int>> seen; // track, locationIndex at each report during the edit
    QObject receiver;
    QObject::connect(&rig.player, &AudioPlayer::currentIndexReported, &receiver, [&](std::optional<int>) {
        if (rig.state.editingPlaylist)
            seen.emplace_back(rig.state.track, rig.state.locationIndex.value());
    });

    rig.await(rig.recitation.repetitionStep());

    ASSERT_FALSE(seen.empty()) << "the inserts before the current item moved it";
    for (const auto &[track, highlighted] : seen) {
        EXPECT_EQ(track, 1);
        EXPECT_EQ(highlighted, 1);
    }
}

// A repeat press while paused moves the paused verse's item (copies go in before it, or are
// taken out around it) without reports that count: play afterwards marks the verse the player
// stands at and carries on from it.
TEST_F(PlaylistEditTest, PlayAfterAnEditWhilePausedMarksTheVerseThePlayerStandsAt)
{
    struct Case {
        const char *name;
        int countBefore;
        int item; // the item paused at
    };
    const Case cases[] = {
        {"1 to 2, paused at entry 3", 1, 3},
        {"7 to 1, paused at entry 2", 7, 17},
        {"2 to 3, paused at entry 4", 2, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecitationRig fresh;
        fresh.writePage(10, 5);
        fresh.state.repetitionCount = c.countBefore;
        fresh.start(10);
        fresh.playAt(c.item);
        fresh.recitation.playPause();
        fresh.settle();
        ASSERT_FALSE(fresh.player.playing());

        fresh.await(fresh.recitation.repetitionStep());
        fresh.recitation.playPause();
        fresh.settleUntilQuiet();

        ASSERT_TRUE(fresh.player.playing());
        ASSERT_TRUE(fresh.player.currentIndex().has_value());
        const int item = *fresh.player.currentIndex();
        EXPECT_EQ(fresh.state.track, item);
        EXPECT_EQ(fresh.state.locationIndex, item / fresh.state.repetitionCount);
        EXPECT_EQ(fresh.state.locationIndex, c.item / c.countBefore) << "the verse paused at";
    }
}

// Presses faster than the edits: the playlist ends laid out for the count shown last.
TEST_F(PlaylistEditTest, BurstsOfPressesEndWithTheLayoutOfTheLastCount)
{
    struct Case {
        int countBefore;
        int presses;
        int countAfter;
    };
    for (const Case c : {Case {1, 3, 4}, Case {6, 3, 2}, Case {7, 1, 1}, Case {5, 9, 7}}) {
        SCOPED_TRACE(::testing::Message() << c.countBefore << " pressed " << c.presses << " times");
        RecitationRig fresh(RecitationRig::Engine::slow);
        fresh.writePage(10, 4);
        fresh.state.repetitionCount = c.countBefore;
        fresh.start(10);
        const int item = c.countBefore + c.countBefore / 2; // a middle copy of entry 1
        fresh.playAt(item);
        const quint64 playing = fresh.playlist.items().at(item).id;
        fresh.fake->clearRecords();

        std::vector<QCoro::Task<>> presses;
        for (int press = 0; press < c.presses; ++press)
            presses.push_back(fresh.recitation.repetitionStep());
        for (auto &press : presses)
            fresh.await(std::move(press));

        EXPECT_EQ(fresh.state.repetitionCount, c.countAfter);
        QStringList expected;
        for (int verse = 1; verse <= 4; ++verse)
            for (int copy = 0; copy < c.countAfter; ++copy)
                expected << fresh.address(2, verse);
        EXPECT_EQ(fresh.state.playlistAddresses, expected);
        EXPECT_EQ(fresh.queue(), expected);
        ASSERT_TRUE(fresh.player.currentIndex().has_value());
        EXPECT_EQ(fresh.playlist.items().at(*fresh.player.currentIndex()).id, playing)
            << "the verse being played was never removed";
        EXPECT_EQ(fresh.commandCount("load"), 0) << fresh.fake->commands().join(", ").toStdString();
        EXPECT_FALSE(fresh.state.editingPlaylist);
    }
}

TEST(PlaylistEditOrderTest, APressDuringAPageLoadEditsTheNewPagePlaylist)
{
    RecitationRig rig(RecitationRig::Engine::slow);
    rig.writePage(10, 3);
    rig.writePage(11, 4, 3);
    rig.start(10);

    auto load = rig.pageChanges.load(VerseLocationLoader::pathForPage(11), PlayerRestart::carryRecitationOver);
    auto press = rig.recitation.repetitionStep();
    rig.await(std::move(load));
    rig.await(std::move(press));

    QStringList expected;
    for (int verse = 1; verse <= 4; ++verse)
        expected << rig.address(3, verse) << rig.address(3, verse);
    EXPECT_EQ(rig.state.playlistAddresses, expected);
    EXPECT_EQ(rig.queue(), expected);
}

// Play pressed while a page's playlist is still being rebuilt: the rebuild must not put the
// highlight back to "nothing", or the page would be recited unmarked and not carried on.
TEST(PlaylistEditOrderTest, PlayDuringAPageLoadKeepsTheHighlightOfThePlayedVerse)
{
    RecitationRig rig(RecitationRig::Engine::slow);
    rig.writePage(10, 3);
    rig.writePage(11, 4, 3);
    rig.start(10);
    ASSERT_EQ(rig.state.locationIndex, -1);

    bool loaded = false;
    rig.pageChanges.load(VerseLocationLoader::pathForPage(11), PlayerRestart::carryRecitationOver).then([&] {
        loaded = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.playlist.length() == 4 && rig.state.track == 0; }));
    ASSERT_FALSE(loaded) << "the rebuild is still waiting for the engine";
    rig.recitation.playPause();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }));
    rig.settle();

    EXPECT_TRUE(rig.player.playing());
    EXPECT_EQ(rig.state.locationIndex, 0);
    rig.fake->startCurrent();
    rig.fake->finishCurrent();
    EXPECT_EQ(rig.state.locationIndex, 1) << "the highlight follows the recitation";
}

// Play pressed during a repeat press's edit, after the player went on from verse 1 over its
// new copy to verse 2: the edit ignores the item reports, so track and the layout are still
// those of before. Verse 2 is marked once the edit is over, and no other verse before it.
TEST(PlaylistEditOrderTest, PlayDuringAnEditMarksTheVerseThePlayerStandsAtOnceItEnds)
{
    RecitationRig rig([] { return 2; });
    rig.writePage(10, 4);
    rig.start(10);
    auto press = rig.recitation.repetitionStep();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.commandCount("insert") == 1; })) << "verse 1's copy is in";
    ASSERT_TRUE(rig.state.editingPlaylist);
    for (int item = 0; item < 2; ++item) {
        rig.fake->startCurrent();
        rig.fake->finishCurrent();
    }
    ASSERT_EQ(rig.player.currentIndex(), 2);
    rig.recitation.playPause();
    rig.await(std::move(press));
    rig.settleUntilQuiet();

    EXPECT_TRUE(rig.player.playing());
    EXPECT_EQ(rig.player.currentIndex(), 2);
    EXPECT_EQ(rig.state.locationIndex, 1);
    EXPECT_EQ(rig.versesHighlighted, QStringList {"2:2"});
}

TEST_F(PlaylistEditTest, AFailedEditClearsEditingPlaylist)
{
    rig.writePage(10, 1);
    rig.state.repetitionCount = 7;
    rig.start(10);
    // playlistAddresses claims an eighth copy the playlist does not have: the shrink removes past the end.
    rig.state.playlistAddresses << rig.state.playlistAddresses.last();

    EXPECT_ANY_THROW(lumara::testing::waitFor(rig.recitation.repetitionStep()));
    EXPECT_FALSE(rig.state.editingPlaylist);
}

TEST(PlaylistEditQueueTest, EditsRunOneAtATimeInOrderAlsoAfterAFailure)
{
    PlaylistEditQueue queue;
    QStringList log;
    bool release = false;
    auto edit = [&](QString name, bool fail) {
        return [&log, &release, name, fail]() -> QCoro::Task<> {
            log << name + " starts";
            while (name == "first" && !release)
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            log << name + " ends";
            if (fail)
                throw std::runtime_error("refused");
        };
    };
    auto first = queue.run(edit("first", true));
    auto second = queue.run(edit("second", false));
    auto third = queue.run(edit("third", false));
    EXPECT_TRUE(queue.busy());
    EXPECT_EQ(log, QStringList {"first starts"});
    release = true;

    EXPECT_THROW(lumara::testing::waitFor(std::move(first)), std::runtime_error);
    lumara::testing::waitFor(std::move(second));
    lumara::testing::waitFor(std::move(third));
    EXPECT_EQ(
        log, QStringList({"first starts", "first ends", "second starts", "second ends", "third starts", "third ends"}));
    EXPECT_FALSE(queue.busy());
}

} // namespace
