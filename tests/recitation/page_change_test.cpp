// The pager's page changes: the page is saved, and in "hafs" the page's verse locations are
// loaded, with the chapter alignment when a chapter was chosen from the menu.
#include "recitation_rig.h"
#include "support/eventually.h"
#include "support/qstring_printer.h"

#include "reader/platform/preferences_store.h"
#include "reader/state/mushaf_tables.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace lumara;

namespace {

std::optional<std::int64_t> savedPage()
{
    PreferencesStore::resetShared(); // read the file as a new run would
    const auto prefs = lumara::testing::waitFor(PreferencesStore::open());
    return prefs->intValue("page");
}

TEST(PageChangeTest, SavesThePageAndLoadsItsVersesInHafsOnly)
{
    for (const QString reading : {"hafs", "warsh"}) {
        SCOPED_TRACE(reading.toStdString());
        RecitationRig rig;
        rig.writePage(10, 4);
        rig.writePage(11, 6, 3);
        rig.start(10);
        rig.setting.reading = reading;

        rig.await(rig.pageChanges.pageChangedAndAligned(11));

        EXPECT_EQ(rig.setting.page, 11);
        EXPECT_EQ(savedPage(), 11);
        EXPECT_EQ(rig.state.entryCount(), reading == "hafs" ? 6 : 4);
        EXPECT_EQ(rig.playlist.length(), reading == "hafs" ? 6 : 4);
    }
}

TEST(PageChangeTest, ChapterChoiceAlignsThePlayerWithTheChapterOpening)
{
    struct Case {
        const char *name;
        QString chapter;
        int count;
        bool highlighted;
        int itemAfter;
        int highlightedAfter;
        bool playingAfter;
    };
    const Case cases[] = {
        {"chapter 2 with nothing highlighted", QStringLiteral(u"البقرة"), 1, false, 0, -1, false},
        {"chapter 83 while a verse is highlighted", QStringLiteral(u"المطففين"), 3, true, 60, 20, true},
        {"chapter 83 while paused at a verse", QStringLiteral(u"المطففين"), 1, true, 20, 20, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecitationRig rig;
        const int row = chapterRowByName(c.chapter);
        ASSERT_GE(row, 0);
        const int startPage = chapterTable()[row].startPage;
        rig.writePage(startPage - 1, 25, row + 1);
        rig.writePage(40, 6, 4);
        rig.state.repetitionCount = c.count;
        rig.start(40);
        if (c.highlighted) {
            rig.playAt(3 * c.count);
            rig.await(rig.player.pause());
        }

        // The chapter menu sets the page and the chapter, then the pager jumps.
        rig.setting.pendingChapterRow = row;
        rig.await(rig.pageChanges.pageChangedAndAligned(startPage - 1));

        EXPECT_EQ(rig.player.currentIndex(), c.itemAfter);
        EXPECT_EQ(rig.state.locationIndex, c.highlightedAfter);
        EXPECT_EQ(rig.player.playing(), c.playingAfter);
        EXPECT_EQ(rig.setting.pendingChapterRow, -1);
        EXPECT_EQ(rig.state.entryCount(), 25);
    }
}

// The chapter's first entry has the index of the verse highlighted on the page left: the move
// is reported all the same, so that what follows the highlight (the words revealed as recited,
// the media player's verse, the view following the verse) learns of the chapter's first verse.
TEST(PageChangeTest, AChapterChoiceReportsTheHighlightMovingToAnEntryOfTheSameIndex)
{
    RecitationRig rig;
    const int row = chapterRowByName(QStringLiteral(u"البقرة"));
    ASSERT_EQ(chapterTable()[row].firstEntryOffset, 0);
    const int chapterPage = chapterTable()[row].startPage - 1;
    rig.writePage(chapterPage, 5, 2);
    rig.writePage(40, 6, 4);
    rig.start(40);
    rig.playAt(0); // verse 4:1, entry 0
    rig.versesHighlighted.clear();

    rig.setting.pendingChapterRow = row;
    rig.await(rig.pageChanges.pageChangedAndAligned(chapterPage));

    EXPECT_EQ(rig.state.locationIndex, 0);
    EXPECT_TRUE(rig.player.playing());
    EXPECT_EQ(rig.versesHighlighted.join(", "), "2:1");
}

TEST(PageChangeTest, APreferencesFileThatCannotBeUsedIsReportedOnceNotOnEveryPageTurn)
{
    RecitationRig rig;
    for (int page : {10, 11, 12})
        rig.writePage(page, page - 8);
    rig.start(10);
    ASSERT_TRUE(QDir().mkpath(rig.preferences.file())); // a folder where the file belongs
    for (const int page : {11, 12, 11}) {
        rig.pageChanges.pageChanged(page);
        rig.settleUntilQuiet();
        EXPECT_EQ(rig.state.entryCount(), page - 8) << "the page loads all the same";
    }
    ASSERT_EQ(rig.unhandledErrors.size(), 1) << rig.unhandledErrors.join('\n').toStdString();
    EXPECT_TRUE(rig.unhandledErrors.first().contains("is not a regular file"))
        << rig.unhandledErrors.first().toStdString();
}

TEST(PageChangeTest, ResizeReloadsInHafsOnly)
{
    for (const QString reading : {"hafs", "warsh"}) {
        SCOPED_TRACE(reading.toStdString());
        RecitationRig rig;
        rig.writePage(10, 4);
        rig.start(10);
        rig.setting.reading = reading;
        rig.state.chapters.clear();

        rig.pageChanges.resized();
        rig.settle();
        EXPECT_EQ(rig.state.entryCount(), reading == "hafs" ? 4 : 0);
    }
}

} // namespace
