/*
 * Checks the jump history first in memory, as a chain of back and forward steps, then over a
 * database file that is closed and reopened. Each call passes the page the reader is on now, which
 * may differ from the one last jumped to.
 */
#include "reader/library/jump_history.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lumara {
namespace {

HistoryPlace page(int number)
{
    return {QStringLiteral("hafs"), number};
}

TEST(JumpHistory, GoesBackAndForwardLikeABrowser)
{
    JumpHistory history;
    EXPECT_FALSE(history.back(page(1)));
    history.jumped(page(1), page(293));
    history.jumped(page(295), page(42)); // paged by hand from 293 to 295, then jumped
    // The reader has paged on from 42 to 43 since the jump. Going back records 43 in place of 42,
    // which is why forward returns 43 further down.
    EXPECT_EQ(history.back(page(43)), page(295));
    EXPECT_EQ(history.back(page(295)), page(1));
    EXPECT_FALSE(history.back(page(1)));
    EXPECT_EQ(history.forward(page(1)), page(295));
    EXPECT_EQ(history.forward(page(295)), page(43));
    EXPECT_FALSE(history.forward(page(43)));
    // A jump after going back drops what was ahead.
    EXPECT_EQ(history.back(page(43)), page(295));
    history.jumped(page(295), page(604));
    EXPECT_FALSE(history.forward(page(604)));
    EXPECT_EQ(history.back(page(604)), page(295));
    // A jump to where one is is no jump.
    history.jumped(page(295), page(295));
    // Page 604 is still ahead, since a real jump from 295 would have dropped it.
    EXPECT_EQ(history.forward(page(295)), page(604));
}

TEST(JumpHistory, KeepsItsLengthAndSurvivesARestart)
{
    QTemporaryDir home;
    const QString path = home.filePath("library.sqlite");
    {
        // The inner scope closes this database before the file is opened again, so the later
        // checks rest on what was stored.
        LibraryDatabase database(path);
        JumpHistory history(&database);
        for (int jump = 1; jump <= LibraryDatabase::kHistoryLength + 20; ++jump)
            history.jumped(page(jump), page(jump + 1));
        EXPECT_EQ(history.places().size(), LibraryDatabase::kHistoryLength);
        history.back(page(LibraryDatabase::kHistoryLength + 21));
    }
    LibraryDatabase database(path);
    JumpHistory history(&database);
    EXPECT_EQ(history.places().size(), LibraryDatabase::kHistoryLength);
    // The newest place has index length - 1; the one step back before closing leaves length - 2.
    EXPECT_EQ(history.position(), LibraryDatabase::kHistoryLength - 2);
    EXPECT_EQ(history.forward(page(120)), page(LibraryDatabase::kHistoryLength + 21));
}

} // namespace
} // namespace lumara
