/*
 * Pins down the fixed tables of chapters, parts and readings that the reader looks up by row. The
 * tests check the size and page order of the tables, then chosen rows by value, then the lookups
 * from a displayed name back to a row. Rows count from zero while chapters and parts count from
 * one, so chapter 2 is row 1.
 */
#include "reader/state/mushaf_tables.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace lumara;

TEST(MushafTables, ShapeAndOrder)
{
    ASSERT_EQ(chapterTable().size(), 114u);
    ASSERT_EQ(partTable().size(), 30u);
    ASSERT_EQ(readingTable().size(), 5u);

    QSet<QString> names;
    // Starts at 1, the first page. A chapter may open on the same page as the one before, so equal
    // pages pass and only a step backwards fails.
    int previousStart = 1;
    for (const ChapterRow &row : chapterTable()) {
        EXPECT_GE(row.startPage, previousStart) << row.name.toString().toStdString();
        EXPECT_LE(row.startPage, kPageCount);
        EXPECT_GE(row.firstEntryOffset, 0);
        names.insert(row.name.toString());
        previousStart = row.startPage;
    }
    // The set drops repeats, so 114 names means that all rows differ.
    EXPECT_EQ(names.size(), 114) << "no chapter name twice";
    for (std::size_t i = 0; i < partTable().size(); ++i)
        EXPECT_EQ(partTable()[i].startPage, i == 0 ? 1 : int(i) * 20 + 2) << "parts open every 20 pages from page 22";
}

TEST(MushafTables, RowsThatShareAPageDifferByOffset)
{
    struct Case {
        int chapter, startPage, offset;
    };
    // Chapters 82 and 83 both start on page 587, and only their offsets, 0 and 20, tell them
    // apart. An offset may also be above zero where the page's other chapter began earlier, as for
    // chapter 5 on page 106.
    for (const Case c : {Case {1, 1, 0}, Case {2, 2, 0}, Case {82, 587, 0}, Case {83, 587, 20}, Case {112, 604, 0},
                         Case {113, 604, 5}, Case {114, 604, 11}, Case {5, 106, 1}, Case {76, 578, 21}}) {
        const ChapterRow &row = chapterTable()[c.chapter - 1];
        EXPECT_EQ(row.startPage, c.startPage) << c.chapter;
        EXPECT_EQ(row.firstEntryOffset, c.offset) << c.chapter;
    }
    // Row 6 is the seventh part: 6 * 20 + 2 = 122.
    EXPECT_EQ(partTable()[6].startPage, 122);
    EXPECT_EQ(partTable()[10].startPage, 202);
}

TEST(MushafTables, LookupByNameFindsTheRow)
{
    EXPECT_EQ(chapterRowByName(u"البقرة"), 1);
    EXPECT_EQ(chapterRowByName(u"الناس"), 113);
    // A trailing space is enough to miss; the lookup neither trims nor folds, and a miss gives -1.
    EXPECT_EQ(chapterRowByName(u"البقرة "), -1) << "equal character for character";
    EXPECT_EQ(partRowByName(u"الجزء الثاني"), 1);
    EXPECT_EQ(partRowByName(u"الجزء الثلاثون"), 29);
    EXPECT_EQ(readingRowByLabel(u"حفص"), 0);
    EXPECT_EQ(readingRowByLabel(u"الدوري"), 4);
    EXPECT_EQ(readingTable()[0].id, u"hafs");
    EXPECT_EQ(readingTable()[3].id, u"shubah");
}
