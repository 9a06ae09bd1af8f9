// The reader's picture of recitation follows the player's reports; completion turns the page;
// every page load ends with the re-alignment its restart value asks for.
#include "recitation_rig.h"

#include "reader/recitation/player_events.h"
#include "reader/platform/audio/player_exception.h"
#include "reader/recitation/playlist_editor.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace lumara;

namespace {

// Each case sets a starting state, sends one report and compares track and highlight. The
// highlight is the item divided by the repetition count, rounded down: item 7 at count 3 gives
// entry 2, and a play report with track 5 at count 2 also gives entry 2. An item report moves the
// highlight just when one is already shown, while a play report can set the first one.
TEST(PlayerReportsTest, ItemAndPlayingReportsMoveTrackAndHighlight)
{
    constexpr std::optional<int> none;
    struct Case {
        const char *name;
        int count;
        int highlighted;
        bool updating;
        std::optional<int> item; // a current-item report; none: a playing report instead
        bool playing;
        int trackAfter;
        int highlightedAfter;
    };
    const Case cases[] = {
        {"item 7 at count 3 moves the highlight to entry 2", 3, 1, false, 7, false, 7, 2},
        {"item reported while nothing is highlighted", 1, -1, false, 4, false, 4, -1},
        {"item reported during an edit is ignored", 3, 1, true, 7, false, 2, 1},
        {"play highlights the entry of the current item", 2, -1, false, none, true, 5, 2},
        {"pause keeps the highlight", 1, 3, false, none, false, 5, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecitationRig rig;
        PlaylistEditor editor(rig.recitation.context());
        PlayerEvents events(rig.recitation.context(), editor, rig.recitation.loader());
        rig.state.repetitionCount = c.count;
        rig.await(editor.prepareList()); // the playlist is laid out for the count
        rig.state.locationIndex = c.highlighted;
        rig.state.editingPlaylist = c.updating;
        // Item cases start from track 2, which differs from the reported 7 and 4, so an unchanged
        // 2 proves the report was ignored during the edit. Playing cases need a current item in
        // advance, because that report carries none.
        rig.state.track = c.item ? 2 : 5;
        if (c.item)
            events.currentItemReported(c.item);
        else
            events.playingReported(c.playing);
        EXPECT_EQ(rig.state.track, c.trackAfter);
        EXPECT_EQ(rig.state.locationIndex, c.highlightedAfter);
        if (!c.item) {
            EXPECT_EQ(rig.state.isPlaying, c.playing);
        }
    }
}

// A report without an item gets through even while editingPlaylist is set, unlike a report with an
// item. It resets track to -1 and leaves the highlight at 6.
TEST(PlayerReportsTest, NoCurrentItemForgetsTrackOnly)
{
    RecitationRig rig;
    PlaylistEditor editor(rig.recitation.context());
    PlayerEvents events(rig.recitation.context(), editor, rig.recitation.loader());
    rig.state.track = 6;
    rig.state.locationIndex = 6;
    rig.state.editingPlaylist = true;
    events.currentItemReported(std::nullopt);
    EXPECT_EQ(rig.state.track, -1);
    EXPECT_EQ(rig.state.locationIndex, 6);
}

// Play pressed while the playlist is being rebuilt: playback starts at item 0 once it is there.
TEST(PlayerReportsTest, PlayingWithoutCurrentItemMarksTheFirstEntry)
{
    // Both counts are needed: integer division truncates towards zero, so an item of -1 would give
    // entry -1 at count 1 but entry 0 at count 2.
    for (const auto &[count, expected] : {std::pair {1, 0}, std::pair {2, 0}}) {
        RecitationRig rig;
        PlaylistEditor editor(rig.recitation.context());
        PlayerEvents events(rig.recitation.context(), editor, rig.recitation.loader());
        rig.state.repetitionCount = count;
        rig.await(editor.prepareList());
        events.playingReported(true);
        EXPECT_EQ(rig.state.locationIndex, expected) << "count " << count;
    }
}

// GoogleTest builds a new fixture object for each test, so rig starts fresh every time. Tests that
// loop over cases build their own rig per case, or state would leak from one case to the next.
class RecitationFlowTest : public ::testing::Test {
protected:
    RecitationRig rig;
};

TEST_F(RecitationFlowTest, StartStandsAtTheFirstVerseAndPlayHighlightsIt)
{
    rig.writePage(10, 15);
    rig.start(10);

    EXPECT_EQ(rig.state.entryCount(), 15);
    EXPECT_EQ(rig.state.locationIndex, -1);
    // The player's position and the highlight are separate: the player already stands at item 0
    // while locationIndex stays -1 until play is reported.
    EXPECT_EQ(rig.player.currentIndex(), 0);
    EXPECT_FALSE(rig.player.playing());
    EXPECT_EQ(rig.playlist.length(), 15);

    rig.await(rig.recitation.play());
    EXPECT_EQ(rig.state.locationIndex, 0);
    EXPECT_TRUE(rig.state.isPlaying);
    EXPECT_TRUE(rig.unhandledErrors.isEmpty()) << rig.unhandledErrors.join('\n').toStdString();
}

TEST_F(RecitationFlowTest, OtherReadingsLoadNothingAtStart)
{
    rig.setting.reading = "warsh";
    rig.start(10);
    EXPECT_EQ(rig.playlist.length(), 0);
    EXPECT_TRUE(rig.fake->loadedUrls().isEmpty());
}

// The page turns because the highlight stands at the last entry when the player runs out of items.
// The new page is then loaded, highlighted from entry 0 and played without another press.
TEST_F(RecitationFlowTest, CompletingThePageTurnsItAndRecitesTheNext)
{
    rig.writePage(10, 3);
    rig.writePage(11, 4, 3);
    rig.start(10);
    rig.playAt(2);
    // Drops the loads and appends of the start, so that the first recorded address and the append
    // count below belong to page 11 alone.
    rig.fake->clearRecords();

    rig.fake->finishCurrent();
    rig.settle();

    EXPECT_EQ(rig.pager.turns, QStringList {"next"});
    EXPECT_EQ(rig.setting.page, 11);
    EXPECT_EQ(rig.state.chapters, QList<int>({3, 3, 3, 3}));
    EXPECT_EQ(rig.state.locationIndex, 0);
    EXPECT_EQ(rig.player.currentIndex(), 0);
    EXPECT_TRUE(rig.player.playing());
    // value(0) yields an empty URL if nothing was loaded, so the check fails as a mismatch instead
    // of reading past the end of the list.
    EXPECT_EQ(rig.fake->loadedUrls().value(0).toString(), rig.address(3, 1));
    EXPECT_EQ(rig.commandCount("append"), 1) << "the new page's items reach the engine in one append";
    EXPECT_EQ(rig.commandCount("insert"), 0);
}

// Page 603 has no successor, so completion asks the pager for nothing. The highlight goes, and the
// player stops and returns to item 0, ready for another play.
TEST_F(RecitationFlowTest, CompletingTheLastPageStopsAndRewinds)
{
    rig.writePage(603, 3, 114);
    rig.start(603);
    rig.playAt(2);

    rig.fake->finishCurrent();
    rig.settle();

    EXPECT_TRUE(rig.pager.turns.isEmpty());
    EXPECT_EQ(rig.state.locationIndex, -1);
    EXPECT_FALSE(rig.player.playing());
    EXPECT_EQ(rig.player.currentIndex(), 0);
    EXPECT_TRUE(rig.unhandledErrors.isEmpty()) << rig.unhandledErrors.join('\n').toStdString();
}

// The highlight decides about turning, not the player's position: the player finishes item 2, the
// last, but the highlight is at entry 1 of 0 to 2, so the page stays.
TEST_F(RecitationFlowTest, CompletionAwayFromTheLastEntryOnlyRemovesTheHighlight)
{
    rig.writePage(10, 3);
    rig.start(10);
    rig.playAt(2);
    rig.state.locationIndex = 1; // e.g. moved by a long press while the last item finished

    rig.fake->finishCurrent();
    rig.settle();

    EXPECT_TRUE(rig.pager.turns.isEmpty());
    EXPECT_EQ(rig.state.locationIndex, -1);
    EXPECT_EQ(rig.setting.page, 10);
}

TEST_F(RecitationFlowTest, LoadsWhileRecitingCarryItToTheRightEntry)
{
    struct Case {
        const char *name;
        int entries;
        bool goingBack;
        bool playing;
        int count;
        int highlightedAfter;
        int itemAfter;
    };
    // Going back lands on the first copy of the last entry: with 9 entries at count 2 that is
    // entry 8 and item 8 * 2 = 16, not 17, so the verse is still heard twice.
    const Case cases[] = {
        {"forward while playing", 9, false, true, 1, 0, 0},
        {"paused stays paused", 9, false, false, 1, 0, 0},
        {"going back starts at the last entry", 9, true, true, 2, 8, 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecitationRig fresh;
        fresh.writePage(20, 7, 5);
        fresh.writePage(21, c.entries, 6);
        // The count has to be set before start, which lays out the playlist for it.
        fresh.state.repetitionCount = c.count;
        fresh.start(20);
        // Page 20 has 7 entries, so this is the first copy of its last one: item 6 at count 1,
        // item 12 at count 2.
        fresh.playAt(6 * c.count);
        if (!c.playing)
            fresh.await(fresh.player.pause());
        // Set after playback has begun and directly before the load, which uses the flag once and
        // clears it.
        fresh.state.goingBack = c.goingBack;

        fresh.await(fresh.pageChanges.load(VerseLocationLoader::pathForPage(21), PlayerRestart::carryRecitationOver));

        EXPECT_EQ(fresh.state.locationIndex, c.highlightedAfter);
        EXPECT_EQ(fresh.player.currentIndex(), c.itemAfter);
        EXPECT_EQ(fresh.player.playing(), c.playing);
        EXPECT_FALSE(fresh.state.goingBack);
    }
}

// With no entries neither the first nor the last one exists; going back would compute entry 0 - 1
// = -1. The load must drop the highlight and still clear goingBack, without a seek that ends up
// among the unhandled errors.
TEST_F(RecitationFlowTest, ReachingAPageWithoutEntriesSeeksNowhere)
{
    for (const bool goingBack : {true, false}) {
        SCOPED_TRACE(goingBack ? "going back" : "going forward");
        RecitationRig fresh;
        fresh.writePage(20, 3);
        fresh.writePage(19, QList<RecitationRig::Entry> {});
        fresh.start(20);
        fresh.playAt(0);
        fresh.state.goingBack = goingBack;

        fresh.await(fresh.pageChanges.load(VerseLocationLoader::pathForPage(19), PlayerRestart::carryRecitationOver));

        EXPECT_EQ(fresh.state.locationIndex, -1);
        EXPECT_FALSE(fresh.state.goingBack);
        EXPECT_EQ(fresh.playlist.length(), 0);
        EXPECT_TRUE(fresh.unhandledErrors.isEmpty()) << fresh.unhandledErrors.join('\n').toStdString();
    }
}

// The page is started but not played, so locationIndex is -1 when the load runs. The flag then
// survives, in contrast to the loads above that begin with a highlighted entry.
TEST_F(RecitationFlowTest, GoingBackWaitsForAnActiveRecitation)
{
    rig.writePage(20, 3);
    rig.start(20);
    rig.state.goingBack = true;
    rig.await(rig.pageChanges.load(VerseLocationLoader::pathForPage(20), PlayerRestart::carryRecitationOver));
    EXPECT_TRUE(rig.state.goingBack) << "nothing was highlighted, so nothing consumed the flag";
    EXPECT_EQ(rig.state.locationIndex, -1);
}

TEST_F(RecitationFlowTest, ResizeRedrawsTheHighlightAndRestartsTheVerse)
{
    rig.writePage(10, 6);
    rig.start(10);
    rig.playAt(4);
    // Created after playAt, so it counts just the changes made by the resize.
    const QSignalSpy notifications(&rig.state, &ReaderState::locationIndexChanged);
    rig.fake->clearRecords();

    rig.pageChanges.resized();
    rig.settle();

    // Two notifications with the index at 4 again afterwards: the highlight is taken away and put
    // back, since setting the same value once would not cause a redraw.
    EXPECT_EQ(notifications.count(), 2);
    EXPECT_EQ(rig.state.locationIndex, 4);
    // The whole command list is compared, so a clear, append or insert would fail here too. Index
    // 4 is verse 5 because entries count from 0 and verses from 1.
    EXPECT_EQ(rig.fake->commands(), QStringList {"load 4 " + rig.address(2, 5) + " playing"});
    EXPECT_EQ(rig.state.playlistAddresses.size(), 6) << "the playlist stays";
}

// The page file exists from the beginning, so the reading is all that differs between the two
// rebuilt() calls. The first leaves the playlist empty and the change pending; the second fills it
// and settles the change.
TEST_F(RecitationFlowTest, ReadingChangeBackToHafsRebuildsAtTheFirstItem)
{
    rig.writePage(10, 6);
    rig.setting.reading = "warsh";
    rig.start(10);
    rig.setting.readingPending = true;

    rig.pageChanges.rebuilt();
    rig.settle();
    EXPECT_TRUE(rig.setting.readingPending) << "another reading keeps the change pending";
    EXPECT_EQ(rig.playlist.length(), 0);

    rig.setting.reading = "hafs";
    rig.pageChanges.rebuilt();
    rig.settle();
    EXPECT_FALSE(rig.setting.readingPending);
    EXPECT_EQ(rig.playlist.length(), 6);
    EXPECT_EQ(rig.player.currentIndex(), 0);
}

} // namespace

namespace {

// An engine that refuses its first "clear" (the one of attaching a playlist) with `failure`.
class RefusingAttachBackend : public FakeAudioBackend {
public:
    explicit RefusingAttachBackend(std::function<void()> failure) : _failure(std::move(failure)) { }

    QCoro::Task<> clear() override
    {
        // The exchange empties _failure before the call, because the throw would skip any clearing
        // placed after it. The next clear() then finds no failure and goes to the base class. As
        // this is a coroutine, the exception reaches whoever awaits the task.
        if (const auto fail = std::exchange(_failure, {}))
            fail();
        co_await FakeAudioBackend::clear();
    }

private:
    std::function<void()> _failure;
};

// A PlayerException while the playlist is being attached is swallowed and init() carries on to lay
// out the 3 entries. Any other exception leaves init() before the page is loaded, so entries and
// playlist stay empty.
TEST(InitTest, OnlyThePlayerOwnAttachFailureIsIgnored)
{
    struct Case {
        const char *name;
        std::function<void()> failure;
        bool initFails;
        int entriesAfter;
    };
    const Case cases[] = {
        {"the player's own failure", [] { throw PlayerException(PlayerException::engineFailure, "refused"); }, false,
         3},
        {"any other failure", [] { throw std::runtime_error("broken"); }, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecitationRig rig; // for its assets folder and verse-location files
        rig.writePage(10, 3);
        AudioPlayer player(std::make_unique<RefusingAttachBackend>(c.failure));
        ConcatenatingPlaylist playlist;
        // This recitation shares the rig's state, setting and pager but uses the local player and
        // playlist, so the checks below read rig.state together with the local playlist. Locals
        // are destroyed in reverse order, so it goes before both.
        Recitation recitation(RecitationContext {rig.state, rig.setting, player, playlist, rig.pager, rig.assets,
                                                 ReciterCatalogue::builtIn(), rig.plan, rig.audioBase});
        rig.setting.page = 10;

        bool failed = false;
        try {
            // waitFor rethrows what the task threw; the flag keeps the outcome so that the
            // remaining checks run in both cases.
            lumara::testing::waitFor(recitation.init());
        } catch (const std::exception &) {
            failed = true;
        }
        EXPECT_EQ(failed, c.initFails);
        EXPECT_EQ(rig.state.entryCount(), c.entriesAfter);
        EXPECT_EQ(playlist.length(), c.entriesAfter);

        // After a failed init() the playlist is empty. One item is added so that there is
        // something to play; otherwise isPlaying could be false merely for lack of an item.
        if (playlist.length() == 0)
            lumara::testing::waitFor(playlist.addAll({makePlaylistItem(rig.address(2, 1))}));
        lumara::testing::waitFor(player.seek(0));
        lumara::testing::waitFor(player.play());
        EXPECT_EQ(rig.state.isPlaying, !c.initFails) << "the reports are followed only after a completed set-up";
    }
}

} // namespace
