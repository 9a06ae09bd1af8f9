// Study recitation on the fake sound engine: a range recited in passes across a page and a
// chapter boundary, the pages it turns, a page turned away from it, stop, the pauses the
// playlist's items carry, and the stop points with the sleep timer.
#include "recitation_rig.h"

#include "reader/platform/detached.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace lumara;

namespace {

// The verse heard now, as "CHAPTER:VERSE".
QString heardNow(const RecitationRig &rig)
{
    const int entry = rig.state.locationIndex;
    if (entry < 0 || entry >= rig.state.entryCount())
        return QStringLiteral("-");
    return QStringLiteral("%1:%2").arg(rig.state.chapters.at(entry)).arg(rig.state.verses.at(entry));
}

// Lets the engine finish item after item while the player plays, and returns the verse
// heard at each item (at most `most` items).
QStringList recite(RecitationRig &rig, int most = 60)
{
    QStringList heard;
    for (int item = 0; item < most && rig.player.playing(); ++item) {
        heard << heardNow(rig);
        rig.fake->finishCurrent();
        rig.settleUntilQuiet();
    }
    return heard;
}

// Page 10 ends chapter 2 (verses 284..286); page 11 opens chapter 3 (its opening, verses 1..3).
void writeChapterBoundary(RecitationRig &rig)
{
    rig.writePage(10, 3, 2, 284);
    rig.writePage(11, {{3, 0}, {3, 1}, {3, 2}, {3, 3}});
}

TEST(StudyRecitation, ARangeAcrossAPageAndAChapterIsRecitedPassAfterPass)
{
    struct Case {
        const char *name;
        int repetitions;
        int passes;
    };
    const Case cases[] = {{"each verse once, two passes", 1, 2}, {"each verse twice, three passes", 2, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecitationRig rig;
        writeChapterBoundary(rig);
        rig.state.repetitionCount = c.repetitions;
        rig.start(10);
        rig.await(rig.recitation.setRange(VerseRange {{2, 285}, {3, 1}, 10}, c.passes));

        rig.recitation.playPause(); // with a range set, play starts its first pass
        rig.settleUntilQuiet();
        EXPECT_EQ(rig.plan.pass(), 1);
        const QStringList heard = recite(rig);

        QStringList pass;
        for (const char *verse : {"2:285", "2:286", "3:0", "3:1"})
            for (int copy = 0; copy < c.repetitions; ++copy)
                pass << QString::fromLatin1(verse);
        QStringList expected;
        for (int n = 0; n < c.passes; ++n)
            expected << pass;
        EXPECT_EQ(heard, expected);
        // Each pass turned to the range's second page and went back to its first.
        EXPECT_EQ(rig.pager.turns.count(QStringLiteral("next")), c.passes);
        EXPECT_EQ(rig.pager.turns.count(QStringLiteral("jump 10")), c.passes - 1);
        // The last pass ended the range's recitation: nothing plays or is marked, the range stays.
        EXPECT_FALSE(rig.player.playing());
        EXPECT_EQ(rig.state.locationIndex, -1);
        EXPECT_EQ(rig.plan.pass(), 0);
        EXPECT_TRUE(rig.plan.range().has_value());
        EXPECT_TRUE(rig.unhandledErrors.isEmpty()) << rig.unhandledErrors.join(u'\n').toStdString();
    }
}

// A pass after the first starts on the range's first page, turned to while the page's last
// verse has just ended and the player still plays: that page's rebuild resumes it. Paused later,
// a page turned to stays paused: nothing of that pass's start is left to play there.
TEST(StudyRecitation, APageTurnedToWhilePausedInALaterPassStaysPaused)
{
    RecitationRig rig;
    writeChapterBoundary(rig);
    rig.writePage(12, 3, 3, 4);
    rig.start(10);
    rig.await(rig.recitation.setRange(VerseRange {{2, 285}, {3, 1}, 10}, 3));
    rig.recitation.playPause();
    rig.settleUntilQuiet();
    recite(rig, 4);
    ASSERT_EQ(rig.plan.pass(), 2);
    ASSERT_EQ(rig.setting.page, 10);
    ASSERT_TRUE(rig.player.playing());

    rig.recitation.playPause();
    rig.settleUntilQuiet();
    rig.pager.jumpToPage(12);
    rig.settleUntilQuiet();

    EXPECT_EQ(rig.setting.page, 12);
    EXPECT_FALSE(rig.player.playing());
    EXPECT_EQ(rig.state.locationIndex, 0) << "the recitation stands at the page's first verse";
}

TEST(StudyRecitation, APageTurnedAwayKeepsTheRangeAndStopEndsIt)
{
    RecitationRig rig;
    rig.writePage(10, 5, 2, 280);
    rig.writePage(11, 5, 2, 285);
    rig.writePage(12, 4, 3, 1);
    rig.start(10);
    rig.await(rig.recitation.setRange(VerseRange {{2, 281}, {2, 282}, 10}, 0));
    rig.recitation.playPause();
    rig.settleUntilQuiet();
    EXPECT_EQ(heardNow(rig), "2:281");

    // Turned by hand to page 12, beyond the range: the recitation goes on there, still in its
    // first pass, and at that page's end goes back to the range's first verse.
    rig.pager.jumpToPage(12);
    rig.settleUntilQuiet();
    EXPECT_EQ(rig.setting.page, 12);
    EXPECT_EQ(rig.plan.pass(), 1);
    const QStringList heard = recite(rig, 6);
    EXPECT_EQ(heard, QStringList({"3:1", "3:2", "3:3", "3:4", "2:281", "2:282"}));
    EXPECT_EQ(rig.setting.page, 10);
    EXPECT_EQ(rig.plan.pass(), 2); // without end, it goes on pass after pass
    EXPECT_TRUE(rig.player.playing());

    rig.await(rig.recitation.stop());
    EXPECT_FALSE(rig.player.playing());
    EXPECT_EQ(rig.plan.pass(), 0);
    EXPECT_TRUE(rig.plan.range().has_value());

    // Cleared, recitation is the page's again: play recites page 10 from where it stands.
    rig.await(rig.recitation.setRange(std::nullopt, 1));
    EXPECT_EQ(rig.playlist.length(), 5);
    rig.recitation.playPause();
    rig.settleUntilQuiet();
    EXPECT_EQ(recite(rig, 5), QStringList({"2:280", "2:281", "2:282", "2:283", "2:284"}));
}

TEST(StudyRecitation, TheItemsCarryThePauseAfterEachVerse)
{
    struct Case {
        const char *name;
        PauseRule rule;
        ItemPause pause;
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"four seconds", {PauseRule::Kind::fixed, 4}, {.fixedMs = 4000}},
        {"as long as the verse", {PauseRule::Kind::verseOnce}, {.lengthTimes = 1}},
        {"twice as long as the verse", {PauseRule::Kind::verseTwice}, {.lengthTimes = 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecitationRig rig;
        rig.writePage(10, 4);
        rig.start(10);
        rig.playAt(1);
        rig.await(rig.recitation.setPause(c.rule));
        // Set while playing: the verse heard starts again and plays on.
        EXPECT_EQ(rig.player.currentIndex(), 1);
        EXPECT_TRUE(rig.player.playing());
        // The copies a repeat count adds carry it too.
        rig.await(rig.recitation.setRepetitionCount(3));
        ASSERT_EQ(rig.fake->queueItems().size(), 12);
        for (const PlaylistItem &item : rig.fake->queueItems())
            EXPECT_EQ(item.pause, c.pause);
    }
}

TEST(StudyRecitation, AStopPointEndsTheRecitationAfterTheVerseThatEndsThere)
{
    struct Case {
        const char *name;
        StopPoint point;
        QStringList heard;
        bool highlightStays; // paused at the next verse, marked; else stopped with no mark
    };
    const Case cases[] = {
        {"the end of the page", StopPoint::page, {"2:284", "2:285", "2:286"}, false},
        {"the end of the chapter", StopPoint::chapter, {"2:284", "2:285", "2:286"}, false},
        {"the end of a part (part 3 starts at 2:253)", StopPoint::part, {"2:251", "2:252"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecitationRig rig;
        writeChapterBoundary(rig);
        rig.writePage(20, 4, 2, 251);
        rig.start(c.point == StopPoint::part ? 20 : 10);
        rig.recitation.setStopPoint(c.point, 30);
        rig.playAt(0);
        EXPECT_EQ(recite(rig), c.heard);
        EXPECT_FALSE(rig.player.playing());
        if (c.highlightStays)
            EXPECT_EQ(heardNow(rig), "2:253");
        else
            EXPECT_EQ(rig.state.locationIndex, -1);
        EXPECT_TRUE(rig.pager.turns.isEmpty());
    }
}

// A range of one pass set while the page is recited: the recitation goes on into it without a
// pass begun, and once the range's last verse is heard that pass was the only one asked for.
TEST(StudyRecitation, ARangeSetWhileRecitingEndsAfterThePassesAskedFor)
{
    RecitationRig rig;
    rig.writePage(10, 5);
    rig.start(10);
    rig.playAt(0);
    rig.await(rig.recitation.setRange(VerseRange {{2, 2}, {2, 3}, 10}, 1));
    ASSERT_TRUE(rig.player.playing());
    ASSERT_EQ(rig.plan.pass(), 0);

    EXPECT_EQ(recite(rig), QStringList({"2:1", "2:2", "2:3"}));
    EXPECT_FALSE(rig.player.playing());
    EXPECT_EQ(rig.plan.pass(), 0);
}

// Play with a range set starts its first pass once the edits asked for before have ended (here
// a repeat press's, on an engine slow to reply). A page turned meanwhile away from the range's
// page takes the recitation on from its own first verse, in the first pass; no verse of it is
// marked with an entry of the range's page.
TEST(StudyRecitation, APassStartedAndThenTurnedAwayFromGoesOnOnThePageTurnedTo)
{
    RecitationRig rig([] { return 2; });
    rig.writePage(10, 5, 2, 270);
    rig.writePage(11, 5, 2, 275);
    rig.start(10);
    rig.await(rig.recitation.setRange(VerseRange {{2, 271}, {2, 273}, 10}, 1));
    auto press = rig.recitation.repetitionStep();
    rig.recitation.playPause();
    rig.pageChanges.pageChanged(11);
    rig.await(std::move(press));
    rig.settleUntilQuiet();

    EXPECT_EQ(rig.versesHighlighted, QStringList {"2:275"});
    EXPECT_TRUE(rig.player.playing());
    EXPECT_EQ(heardNow(rig), "2:275");
    EXPECT_EQ(rig.plan.pass(), 1);
    EXPECT_TRUE(rig.unhandledErrors.isEmpty()) << rig.unhandledErrors.join(u'\n').toStdString();
}

// Play with a range set on another page turns to it, and that page's load starts the pass at
// the range's first verse in its rebuild's turn. A resize meanwhile reloads the page and
// overtakes the load: the pass still starts at that verse. A stop meanwhile ends the pass
// before it starts.
TEST(StudyRecitation, APassStartingOnAnotherPageKeepsItsVerseUntilItsRebuildsTurn)
{
    struct Case {
        const char *name;
        bool stop; // else a resize
        bool playing;
        QString heard;
    };
    for (const Case &c : {Case {"a resize", false, true, "2:276"}, Case {"a stop", true, false, "-"}}) {
        SCOPED_TRACE(c.name);
        RecitationRig rig([] { return 2; });
        rig.writePage(10, 5, 2, 270);
        rig.writePage(11, 5, 2, 275);
        rig.start(10);
        rig.await(rig.recitation.setRange(VerseRange {{2, 276}, {2, 277}, 11}, 1));
        rig.recitation.playPause();
        ASSERT_TRUE(QTest::qWaitFor([&] { return rig.setting.page == 11; }));
        ASSERT_EQ(rig.state.chapters.value(0), 2) << "page 11's entries are in, its rebuild runs";

        if (c.stop)
            runDetached(rig.recitation.stop(), QStringLiteral("stop"));
        else
            rig.pageChanges.resized();
        rig.settleUntilQuiet();

        EXPECT_EQ(rig.player.playing(), c.playing);
        EXPECT_EQ(heardNow(rig), c.heard);
        EXPECT_EQ(rig.plan.pass(), c.playing ? 1 : 0);
        EXPECT_TRUE(rig.unhandledErrors.isEmpty()) << rig.unhandledErrors.join(u'\n').toStdString();
    }
}

// Page 10 of five verses recited from verse 2 with the sleep timer set, until it runs out.
void playUntilTheSleepTimerRunsOut(RecitationRig &rig)
{
    rig.writePage(10, 5);
    rig.start(10);
    rig.recitation.setStopPoint(StopPoint::sleep, 5);
    rig.playAt(1);
    rig.recitation.sleepTimerRanOut();
    rig.settleUntilQuiet();
}

TEST(StudyRecitation, TheSleepTimerLetsTheVerseHeardFinish)
{
    RecitationRig rig;
    playUntilTheSleepTimerRunsOut(rig);
    EXPECT_TRUE(rig.player.playing()); // verse 2 still heard to its end
    EXPECT_EQ(heardNow(rig), "2:2");

    rig.fake->finishCurrent();
    rig.settleUntilQuiet();
    EXPECT_FALSE(rig.player.playing());
    EXPECT_EQ(heardNow(rig), "2:3"); // paused at the start of the next verse
    EXPECT_EQ(rig.player.currentIndex(), 2);
    EXPECT_EQ(rig.plan.stopPoint(), StopPoint::none); // the timer is spent

    // Played again, the recitation carries on without stopping.
    rig.recitation.playPause();
    rig.settleUntilQuiet();
    EXPECT_EQ(recite(rig, 3), QStringList({"2:3", "2:4", "2:5"}));
}

// The verse the timer let finish fails instead: the timer is spent, and playing again goes on
// past the next verse.
TEST(StudyRecitation, AVerseThatFailsAfterTheSleepTimerSpendsTheTimer)
{
    RecitationRig rig;
    playUntilTheSleepTimerRunsOut(rig);

    rig.fake->failCurrent(QStringLiteral("HTTP 404"));
    rig.settleUntilQuiet();
    EXPECT_FALSE(rig.player.playing());
    EXPECT_EQ(rig.plan.stopPoint(), StopPoint::none);

    rig.recitation.playPause();
    rig.settleUntilQuiet();
    EXPECT_TRUE(rig.player.playing());
    EXPECT_EQ(recite(rig, 2), QStringList({"2:2", "2:3"}));
}

// A step to the next verse after the timer ran out is the user's, not the verse heard to its
// end: the verse stepped to is heard to its end, then the recitation stops.
TEST(StudyRecitation, AStepAfterTheSleepTimerLetsTheVerseSteppedToFinish)
{
    RecitationRig rig;
    playUntilTheSleepTimerRunsOut(rig);

    rig.recitation.nextVerse();
    rig.settleUntilQuiet();
    EXPECT_TRUE(rig.player.playing());
    EXPECT_EQ(heardNow(rig), "2:3");

    rig.fake->finishCurrent();
    rig.settleUntilQuiet();
    EXPECT_FALSE(rig.player.playing());
    EXPECT_EQ(heardNow(rig), "2:4");
    EXPECT_EQ(rig.plan.stopPoint(), StopPoint::none);
}

// The page's last verse ends while a repeat press is still laying out the playlist, and before
// that end is dealt with the sleep timer runs out (the verse it lets finish has finished) or the
// page is chosen as the stop point: the recitation ends there instead of turning the page, as
// it would had the end come a moment later.
TEST(StudyRecitation, AStopAskedForAfterThePageEndedDuringAnEditEndsTheRecitationThere)
{
    struct Case {
        const char *name;
        std::function<void(RecitationRig &)> ask;
        StopPoint after; // the stop point once the recitation has ended
    };
    const Case cases[] = {
        {"the sleep timer runs out", [](RecitationRig &rig) { rig.recitation.sleepTimerRanOut(); },
         StopPoint::none}, // the timer is spent
        {"the page chosen as the stop point",
         [](RecitationRig &rig) { rig.recitation.setStopPoint(StopPoint::page, 5); }, StopPoint::page},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecitationRig rig([] { return 2; }); // the engine's replies take two turns each
        rig.writePage(10, 5);
        rig.writePage(11, 3, 2, 6);
        rig.start(10);
        rig.recitation.setStopPoint(StopPoint::sleep, 5);
        rig.playAt(4);

        auto press = rig.recitation.repetitionStep(); // count 2: copies go in one by one
        ASSERT_TRUE(rig.state.editingPlaylist);
        rig.fake->startCurrent();
        rig.fake->finishCurrent(); // verse 5, the page's last, ends
        c.ask(rig);
        rig.await(std::move(press));
        rig.settleUntilQuiet();

        EXPECT_FALSE(rig.player.playing());
        EXPECT_EQ(rig.setting.page, 10);
        EXPECT_TRUE(rig.pager.turns.isEmpty()) << rig.pager.turns.join(", ").toStdString();
        EXPECT_EQ(rig.plan.stopPoint(), c.after);
    }
}

} // namespace
