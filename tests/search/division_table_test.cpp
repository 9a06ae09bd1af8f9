// The hizb table's file: read back as written, and a broken one named by its line.
#include "reader/platform/reader_error.h"
#include "reader/search/division_table.h"

#include <gtest/gtest.h>

namespace lumara {
namespace {

TEST(DivisionTable, WritesAndReadsBackAndFindsTheDivisionOfAVerseOrPage)
{
    // The last three numbers of a row are chapter, verse and page, as the lookups below show: the
    // second row begins at 2:10 on page 3.
    const DivisionTable table(DivisionKind::eighth, {{1, 1, 1, 1, 1}, {1, 2, 2, 10, 3}, {1, 3, 2, 20, 3}});
    const DivisionTable read = DivisionTable::parse(QString::fromUtf8(table.write()), QStringLiteral("t"));
    EXPECT_EQ(read.kind(), DivisionKind::eighth);
    EXPECT_EQ(read.starts(), table.starts());
    // A verse belongs to the last division beginning at or before it. 2:9 comes just before the
    // second start, so it is still in the first; 5:1 is past every start and stays in the third.
    EXPECT_EQ(read.ofVerse(2, 9), (Division {1, 1, 1}));
    EXPECT_EQ(read.ofVerse(2, 10), (Division {1, 1, 2}));
    EXPECT_EQ(read.ofVerse(5, 1), (Division {1, 1, 3}));
    // A page takes the last division beginning on it.
    EXPECT_EQ(read.ofPage(2), (Division {1, 1, 1}));
    // Two divisions begin on page 3, at 2:10 and 2:20, and the later wins. Nothing begins on page
    // 2, which keeps the one from page 1.
    EXPECT_EQ(read.ofPage(3), (Division {1, 1, 3}));
    // An empty table answers with a default Division instead of throwing.
    EXPECT_EQ(DivisionTable().ofPage(3), Division {});
}

TEST(DivisionTable, NamesTheBrokenLine)
{
    // Both order rules have a case. Going from 1 to 3 in the second field skips a division, though
    // its verse and page advance. In the next case the numbers do follow, but 1:9 lies before 2:1.
    const struct {
        const char *text;
        const char *named;
    } cases[] = {
        {"", "not a division table"},
        {"lumara-divisions\t1\tthird\n", "no kind of division"},
        {"lumara-divisions\t1\tquarter\n1\t1\t1\t1\n", "line 2: 4 fields"},
        {"lumara-divisions\t1\tquarter\n1\t5\t1\t1\t1\n", "line 2: no such"},
        {"lumara-divisions\t1\tquarter\n1\t1\t1\t1\t1\n1\t3\t2\t1\t2\n", "line 3: out of order"},
        {"lumara-divisions\t1\tquarter\n1\t1\t2\t1\t1\n1\t2\t1\t9\t2\n", "line 3: out of order"},
        {"lumara-divisions\t1\tquarter\n1\tx\t1\t1\t1\n", "\"x\" is not a number"},
    };
    for (const auto &c : cases) {
        try {
            DivisionTable::parse(QString::fromUtf8(c.text), QStringLiteral("t"));
            // Reached only when parse throws nothing. The failure is not fatal, so the remaining
            // texts are still tried.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const FormatError &error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.named))) << error.message().toStdString();
        }
    }
}

} // namespace
} // namespace lumara
