// Page loads, re-alignments and playlist rebuilds that overlap: whatever the order in which
// they finish, recitation ends on the page asked for last, with its playlist, its highlight and
// the playback state the user had, and nothing reports an error.
#include "recitation_rig.h"
#include "support/eventually.h"
#include "support/qstring_printer.h"

#include "reader/platform/detached.h"
#include "reader/recitation/long_press.h"
#include "reader/state/mushaf_tables.h"

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

using namespace lumara;

namespace {

constexpr int kChapterPageEntries = 25;

// Page 40 (six verses of chapter 4), page 41 (four verses of chapter 5), page 42 (three verses
// of chapter 6) and the opening page of chapter 83 (entries of chapter 83 from its first verse).
// Holds back every file read (they run on the global thread pool) until release(), so that a
// load waits for its file exactly as long as the test needs.
class FileReadsHeld {
public:
    FileReadsHeld() : _threads(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        QThreadPool::globalInstance()->start([this] { _gate.acquire(); });
    }
    ~FileReadsHeld()
    {
        release();
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(_threads);
    }
    void release()
    {
        if (!std::exchange(_released, true))
            _gate.release();
    }

private:
    QSemaphore _gate;
    int _threads;
    bool _released = false;
};

// The engine's replies each take two turns of the event loop, so that rebuilds wait at
// every playlist operation and overlap with what comes after them.
struct Pipeline {
    // With `readChapterPage` false the chapter's page is written but not yet read: its first
    // load waits for the file.
    explicit Pipeline(bool readChapterPage = true) : rig([] { return 2; })
    {
        chapterRow = chapterRowByName(QStringLiteral(u"المطففين"));
        chapterPage = chapterTable()[std::size_t(chapterRow)].startPage - 1;
        chapterFirstEntry = chapterTable()[std::size_t(chapterRow)].firstEntryOffset;
        QList<RecitationRig::Entry> chapterEntries;
        for (int verse = 1; verse <= kChapterPageEntries; ++verse)
            chapterEntries.append({chapterRow + 1, verse});
        if (readChapterPage)
            rig.writePage(chapterPage, chapterEntries);
        else
            rig.writePageFile(chapterPage, chapterEntries);
        rig.writePage(40, 6, 4);
        rig.writePage(41, 4, 5);
        rig.writePage(42, 3, 6);
    }

    // Starts on page 40 reciting its verse 3 (item 2 x count).
    void startReciting(int count = 1)
    {
        rig.state.repetitionCount = count;
        rig.start(40);
        rig.playAt(2 * count);
        ASSERT_EQ(rig.state.locationIndex, 2);
    }

    // Runs the event loop until every load, rebuild and seek has ended.
    void settleAll() { rig.settleUntilQuiet(); }

    // The page's addresses, `count` copies each, for the selected reciter.
    QStringList addresses(int chapter, int verses, int count = 1, int firstVerse = 1) const
    {
        QStringList list;
        for (int verse = firstVerse; verse < firstVerse + verses; ++verse)
            for (int copy = 0; copy < count; ++copy)
                list << rig.address(chapter, verse);
        return list;
    }

    void expectNoErrors() const
    {
        EXPECT_TRUE(rig.unhandledErrors.isEmpty()) << rig.unhandledErrors.join('\n').toStdString();
    }

    // What the user does, as the menus do it.
    QCoro::Task<> chooseReciter()
    {
        return rig.recitation.chooseReciter(rig.recitation.context().catalogue.displayNames().at(3));
    }
    QCoro::Task<> askForAPause() { return rig.recitation.setPause({PauseRule::Kind::fixed, 2, false}); }
    void chooseChapter()
    {
        rig.setting.pendingChapterRow = chapterRow;
        rig.pageChanges.pageChanged(chapterPage);
    }

    // Verses as "CHAPTER:VERSE", where "chapter" stands for the chosen chapter's first verse.
    QStringList named(QStringList verses) const
    {
        return verses.replaceInStrings(QStringLiteral("chapter"),
                                       QStringLiteral("%1:%2").arg(chapterRow + 1).arg(chapterFirstEntry + 1));
    }

    RecitationRig rig;
    int chapterRow = -1;
    std::int64_t chapterPage = -1;
    int chapterFirstEntry = -1;
};

class PagePipelineTest : public ::testing::Test, protected Pipeline { };

TEST_F(PagePipelineTest, AChapterJumpOvertakenByAPageTurnEndsOnTheNewPage)
{
    startReciting();

    // The chapter menu sets the chapter and the pager jumps; a page turn follows at once.
    rig.setting.pendingChapterRow = chapterRow;
    rig.pageChanges.pageChanged(chapterPage);
    rig.pageChanges.pageChanged(41);
    settleAll();

    expectNoErrors();
    EXPECT_EQ(rig.setting.pendingChapterRow, -1);
    EXPECT_EQ(rig.state.entryCount(), 4);
    EXPECT_EQ(rig.queue(), addresses(5, 4));
    EXPECT_EQ(rig.state.locationIndex, 0) << "the recitation carries on at the new page's first verse";
    EXPECT_EQ(rig.player.currentIndex(), 0);
    EXPECT_TRUE(rig.player.playing());
}

TEST(ResizeDuringALoadTest, KeepsWhatTheLoadAskedFor)
{
    struct Case {
        const char *name;
        bool chapter;
    };
    for (const Case c : {Case {"a page turn", false}, Case {"a chapter jump", true}}) {
        SCOPED_TRACE(c.name);
        Pipeline fixture(false);
        RecitationRig &rig = fixture.rig;
        rig.writePageFile(44, {{5, 1}, {5, 2}, {5, 3}, {5, 4}});
        fixture.startReciting(2);

        const std::int64_t page = c.chapter ? fixture.chapterPage : 44;
        FileReadsHeld reads;
        if (c.chapter)
            rig.setting.pendingChapterRow = fixture.chapterRow;
        rig.pageChanges.pageChanged(page);
        rig.pageChanges.resized(); // its load overtakes the page's own, still waiting for its file
        reads.release();
        ASSERT_EVENTUALLY_EQ(rig.state.entryCount(), c.chapter ? kChapterPageEntries : 4);
        fixture.settleAll();

        fixture.expectNoErrors();
        EXPECT_EQ(rig.setting.pendingChapterRow, -1);
        const int firstEntry = c.chapter ? fixture.chapterFirstEntry : 0;
        EXPECT_EQ(rig.queue(),
                  c.chapter ? fixture.addresses(fixture.chapterRow + 1, kChapterPageEntries, 2)
                            : fixture.addresses(5, 4, 2))
            << "the playlist is the new page's";
        EXPECT_EQ(rig.state.locationIndex, firstEntry);
        EXPECT_EQ(rig.player.currentIndex(), firstEntry * 2);
        EXPECT_TRUE(rig.player.playing());
    }
}

// A page's rebuild waits behind a repeat press; meanwhile the next page turn empties the lists
// and waits for its file.
TEST_F(PagePipelineTest, FastPagingBehindAPlaylistEditKeepsTheRecitationGoing)
{
    rig.writePageFile(43, {{7, 1}, {7, 2}, {7, 3}});
    startReciting();

    auto press = rig.recitation.repetitionStep(); // count 2: an edit that takes a while
    rig.pageChanges.pageChanged(41);
    FileReadsHeld reads;
    rig.pageChanges.pageChanged(43);
    rig.await(std::move(press));
    ASSERT_TRUE(rig.state.chapters.isEmpty()) << "page 43's file is still being read";
    reads.release();
    ASSERT_EVENTUALLY_EQ(rig.state.entryCount(), 3);
    settleAll();

    expectNoErrors();
    EXPECT_EQ(rig.queue(), addresses(7, 3, 2));
    EXPECT_EQ(rig.state.locationIndex, 0);
    EXPECT_EQ(rig.player.currentIndex(), 0);
    EXPECT_TRUE(rig.player.playing()) << "paging while reciting does not stop the recitation";
    EXPECT_FALSE(rig.state.editingPlaylist);
}

// A page turn's rebuild waits behind a repeat press, and meanwhile the user changes what the
// playlist holds: a reciter chosen after the turn replaces that rebuild, a pause asked for before
// it rebuilds first.
// Either way the recitation goes on at the new page's first verse: no other verse of the page
// is opened, and that verse is the last reported, although its entry may have the index
// highlighted on the page left.
TEST(PageTurnBehindAnEditTest, AChangeOfThePlaylistMeanwhileGoesOnAtTheNewPagesFirstVerse)
{
    struct Case {
        const char *name;
        int entry; // the entry of page 40 recited
        bool reciter;
    };
    for (const Case c : {Case {"a reciter chosen", 0, true}, Case {"a pause asked for", 3, false}}) {
        SCOPED_TRACE(c.name);
        Pipeline fixture;
        RecitationRig &rig = fixture.rig;
        rig.start(40);
        rig.playAt(c.entry);
        rig.versesHighlighted.clear();
        rig.fake->clearRecords();

        auto press = rig.recitation.repetitionStep();
        std::optional<QCoro::Task<>> change;
        if (!c.reciter)
            change = rig.recitation.setPause({PauseRule::Kind::fixed, 2, false});
        rig.pageChanges.pageChanged(41);
        if (c.reciter)
            change = rig.recitation.chooseReciter(rig.recitation.context().catalogue.displayNames().at(3));
        rig.await(std::move(press));
        rig.await(std::move(*change));
        fixture.settleAll();

        fixture.expectNoErrors();
        EXPECT_EQ(rig.queue(), fixture.addresses(5, 4, 2));
        EXPECT_EQ(rig.state.locationIndex, 0);
        EXPECT_TRUE(rig.player.playing());
        ASSERT_FALSE(rig.versesHighlighted.isEmpty());
        EXPECT_EQ(rig.versesHighlighted.last(), "5:1") << "reported last";
        for (const QUrl &url : rig.fake->loadedUrls()) {
            if (url.toString().contains("/005")) {
                EXPECT_EQ(url.toString(), rig.address(5, 1)) << "a verse of page 41 opened";
            }
        }
    }
}

// Play pressed after the old playlist was cleared and before the new one is there. The engine
// takes a millisecond per edit here, so that the moment between the two can be caught.
TEST(PlayDuringARebuildTest, PlayBetweenThePlaylistClearAndItsFillMarksTheVerseAndCarriesOn)
{
    RecitationRig rig(RecitationRig::Engine::slow);
    rig.writePage(40, 6, 4);
    rig.writePage(41, 4, 5);
    rig.writePage(42, 3, 6);
    rig.start(40);
    ASSERT_EQ(rig.state.locationIndex, -1);

    bool loaded = false;
    rig.setting.page = 41;
    rig.pageChanges.load(VerseLocationLoader::pathForPage(41), PlayerRestart::carryRecitationOver).then([&] {
        loaded = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.playlist.length() == 0 && rig.state.track == -1; }));
    rig.recitation.playPause();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }));
    ASSERT_EVENTUALLY_EQ(rig.player.currentIndex(), 0);

    EXPECT_TRUE(rig.player.playing());
    EXPECT_EQ(rig.state.locationIndex, 0) << "the verse being recited is marked";
    for (int item = 0; item < 4; ++item) {
        rig.fake->startCurrent();
        rig.fake->finishCurrent();
    }
    EXPECT_EVENTUALLY_EQ(rig.setting.page, 42) << "the page's end turns to the next";
}

// A rebuild while a verse is recited: its playlist is emptied and filled, and the player's
// reports of that (no item, then item 0) name no verse that is heard. Only the verse recited
// afterwards is reported highlighted, once, so that what follows the highlight (the words
// revealed as recited) never learns of another. A rebuild that a page turn overtakes places
// nothing on the new page with the old page's entry.
TEST(RebuildHighlightTest, ARebuildWhileRecitingReportsOnlyTheVerseRecitedAfterIt)
{
    struct Case {
        const char *name;
        std::function<void(Pipeline &)> act;
        // The verses reported highlighted; "chapter" stands for the chapter's first verse.
        QStringList reported;
    };
    const Case cases[] = {
        {"a page turn", [](Pipeline &f) { f.rig.pageChanges.pageChanged(41); }, {"5:1"}},
        {"a reciter chosen, which recites from the page's first verse",
         [](Pipeline &f) { runDetached(f.chooseReciter(), QStringLiteral("reciter")); },
         {"4:1"}},
        {"a pause asked for, which recites the verse again",
         [](Pipeline &f) { runDetached(f.askForAPause(), QStringLiteral("pause")); },
         {}},
        {"a chapter chosen", [](Pipeline &f) { f.chooseChapter(); }, {"chapter"}},
        {"a pause asked for, its rebuild overtaken by a page turn",
         [](Pipeline &f) {
             runDetached(f.askForAPause(), QStringLiteral("pause"));
             f.rig.pageChanges.pageChanged(41);
         },
         {"5:1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Pipeline fixture;
        RecitationRig &rig = fixture.rig;
        fixture.startReciting(); // verse 4:3
        rig.versesHighlighted.clear();

        c.act(fixture);
        fixture.settleAll();

        fixture.expectNoErrors();
        EXPECT_EQ(rig.versesHighlighted, fixture.named(c.reported));
        EXPECT_TRUE(rig.player.playing());
        ASSERT_TRUE(rig.player.currentIndex().has_value());
        EXPECT_EQ(rig.state.locationIndex, *rig.player.currentIndex());
    }
}

// A page turned while its rebuild waits behind a repeat press: the player goes on in the
// playlist of the page left, so no verse of the new page is heard, and none is marked (an index
// highlighted on the page left would name one, which hide and test would reveal), whether a
// verse was recited when the page turned or play is pressed after it. The step that ends the
// rebuild that lays out the new page marks the verse it plays: the page's own rebuild, or one
// that replaced it, a chapter's or, the page turned back, a reciter's.
TEST(PageLoadBehindAnEditTest, NoVerseOfThePageIsMarkedUntilItsItemsAreThere)
{
    struct Case {
        const char *name;
        bool recitingBefore; // verse 4:3 playing when the page turns, else play pressed after
        std::function<void(Pipeline &)> then;
        QStringList reported;
    };
    const auto turnBackAndChooseAReciter = [](Pipeline &f) {
        f.rig.pageChanges.pageChanged(40);
        runDetached(f.chooseReciter(), QStringLiteral("reciter"));
    };
    const Case cases[] = {
        {"reciting, the page's own rebuild", true, [](Pipeline &) {}, {"5:1"}},
        {"reciting, the page turned back and a reciter chosen", true, turnBackAndChooseAReciter, {"4:1"}},
        {"play pressed, the page's own rebuild", false, [](Pipeline &) {}, {"5:1"}},
        {"play pressed, the page turned back and a reciter chosen", false, turnBackAndChooseAReciter, {"4:1"}},
        {"play pressed, a chapter chosen", false, [](Pipeline &f) { f.chooseChapter(); }, {"chapter"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Pipeline fixture;
        RecitationRig &rig = fixture.rig;
        if (c.recitingBefore)
            fixture.startReciting();
        else
            rig.start(40);
        rig.versesHighlighted.clear();
        auto press = rig.recitation.repetitionStep();
        rig.pageChanges.pageChanged(41);
        ASSERT_TRUE(rig.state.editingPlaylist);
        ASSERT_EQ(rig.state.chapters.value(0), 5) << "page 41's entries are in, its rebuild waits";

        if (!c.recitingBefore)
            rig.recitation.playPause();
        ASSERT_TRUE(rig.player.playing());
        EXPECT_EQ(rig.state.locationIndex, -1) << "a verse of page 40 is heard";
        c.then(fixture);
        rig.await(std::move(press));
        fixture.settleAll();

        fixture.expectNoErrors();
        EXPECT_EQ(rig.versesHighlighted, fixture.named(c.reported));
        EXPECT_TRUE(rig.player.playing());
        ASSERT_TRUE(rig.player.currentIndex().has_value());
        EXPECT_EQ(rig.state.locationIndex, *rig.player.currentIndex() / 2);
    }
}

// A long press on a page whose rebuild waits behind a repeat press, and then a reciter chosen:
// the reciter's rebuild replaces the page's, so the playlist is still the page left's when the
// long press's turn comes. The verse pressed is played (and marked) once the page's items are
// there, not an item of the page left under its index.
TEST_F(PagePipelineTest, ALongPressWhoseRebuildAReciterReplacedWaitsForThePagesItems)
{
    rig.start(40);
    auto press = rig.recitation.repetitionStep();
    rig.pageChanges.pageChanged(41);
    ASSERT_EQ(rig.state.chapters.value(0), 5) << "page 41's entries are in, its rebuild waits";
    runDetached(
        handleLongPress(rig.setting, rig.state, rig.recitation, rig.state.locations.at(1).boundingRect().center()),
        QStringLiteral("long press"));
    runDetached(chooseReciter(), QStringLiteral("reciter"));
    rig.await(std::move(press));
    settleAll();

    expectNoErrors();
    EXPECT_EQ(rig.queue(), addresses(5, 4, 2));
    EXPECT_TRUE(rig.player.playing());
    EXPECT_EQ(rig.player.currentIndex(), 2);
    EXPECT_EQ(rig.state.locationIndex, 1);
    ASSERT_FALSE(rig.versesHighlighted.isEmpty());
    EXPECT_EQ(rig.versesHighlighted.last(), "5:2");
    for (const QUrl &url : rig.fake->loadedUrls())
        EXPECT_FALSE(url.toString().endsWith("004002.mp3")) << "verse 4:2 of the page left was opened";
}

// A chapter chosen while another reading is shown opens its page there; it must not come back
// to move the player when the reader returns to "hafs" and turns a page.
TEST_F(PagePipelineTest, AChapterChosenInAnotherReadingIsForgottenWithItsPageChange)
{
    rig.start(40);
    rig.setting.reading = QStringLiteral("warsh");
    rig.setting.pendingChapterRow = chapterRow;
    rig.pageChanges.pageChanged(chapterPage);
    settleAll();
    EXPECT_EQ(rig.setting.pendingChapterRow, -1);

    rig.setting.reading = QStringLiteral("hafs");
    rig.setting.readingPending = true;
    rig.pageChanges.rebuilt();
    settleAll();
    rig.pageChanges.pageChanged(42);
    settleAll();

    expectNoErrors();
    EXPECT_EQ(rig.queue(), addresses(6, 3));
    EXPECT_EQ(rig.player.currentIndex(), 0);
    EXPECT_EQ(rig.state.locationIndex, -1);
}

TEST_F(PagePipelineTest, AFailedChapterLoadDropsTheChapter)
{
    rig.start(40);
    rig.setting.pendingChapterRow = chapterRow;
    rig.pageChanges.pageChanged(1); // db/2 does not exist
    ASSERT_EVENTUALLY_EQ(rig.unhandledErrors.size(), 1);
    EXPECT_TRUE(rig.unhandledErrors[0].contains("db/2")) << rig.unhandledErrors[0].toStdString();
    EXPECT_EQ(rig.setting.pendingChapterRow, -1);

    rig.pageChanges.pageChanged(41);
    settleAll();
    EXPECT_EQ(rig.unhandledErrors.size(), 1);
    EXPECT_EQ(rig.queue(), addresses(5, 4));
    EXPECT_EQ(rig.player.currentIndex(), 0);
}

// The last verses end while a repeat press is still laying out the playlist: the end of the
// playlist met during the edit is looked at once the edit is over, and the page turns.
TEST(RepeatEditTest, ThePageEndingDuringAnEditStillTurnsThePage)
{
    RecitationRig rig(RecitationRig::Engine::slow);
    rig.writePage(40, 6, 4);
    rig.writePage(41, 4, 5);
    rig.start(40);
    rig.playAt(4);
    ASSERT_EQ(rig.state.locationIndex, 4);

    auto press = rig.recitation.repetitionStep(); // count 2: copies go in one by one
    ASSERT_TRUE(rig.state.editingPlaylist);
    rig.fake->startCurrent();
    rig.fake->finishCurrent(); // verse 5 ends; verse 6, the last, plays
    rig.fake->startCurrent();
    rig.fake->finishCurrent(); // and ends: the playlist is done for now
    rig.await(std::move(press));

    EXPECT_EVENTUALLY_EQ(rig.setting.page, 41) << "the recitation carries on to the next page";
    EXPECT_EVENTUALLY_EQ(rig.state.entryCount(), 4);
    EXPECT_EVENTUALLY_TRUE(rig.player.playing());
    EXPECT_TRUE(rig.unhandledErrors.isEmpty()) << rig.unhandledErrors.join('\n').toStdString();
}

// The page's last verse ends while a repeat press is still laying out the playlist, and before
// that edit is over the user goes to another page: the recitation goes on there, and the end of
// the page left, looked at after the edit, neither turns the new page (as long as the page left)
// nor takes the highlight that makes a chosen chapter play.
TEST(RepeatEditTest, APageChosenAfterThePageEndedDuringAnEditIsWhereTheRecitationGoesOn)
{
    struct Case {
        const char *name;
        bool chapter;
    };
    for (const Case c : {Case {"the next page", false}, Case {"a chapter", true}}) {
        SCOPED_TRACE(c.name);
        Pipeline fixture;
        RecitationRig &rig = fixture.rig;
        rig.writePage(43, 3, 7); // as many verses as page 42
        rig.start(42);
        rig.playAt(2); // page 42's last verse

        auto press = rig.recitation.repetitionStep(); // count 2: copies go in one by one
        ASSERT_TRUE(rig.state.editingPlaylist);
        rig.fake->startCurrent();
        rig.fake->finishCurrent(); // the page's playlist has ended; the edit goes on
        const std::int64_t page = c.chapter ? fixture.chapterPage : 43;
        if (c.chapter)
            rig.setting.pendingChapterRow = fixture.chapterRow;
        rig.pageChanges.pageChanged(page);
        rig.await(std::move(press));
        fixture.settleAll();

        fixture.expectNoErrors();
        EXPECT_EQ(rig.setting.page, page);
        EXPECT_TRUE(rig.pager.turns.isEmpty()) << rig.pager.turns.join(", ").toStdString();
        const int firstEntry = c.chapter ? fixture.chapterFirstEntry : 0;
        EXPECT_EQ(rig.state.locationIndex, firstEntry);
        EXPECT_EQ(rig.player.currentIndex(), firstEntry * 2);
        EXPECT_TRUE(rig.player.playing()) << "the recitation stopped by itself";
    }
}

} // namespace
