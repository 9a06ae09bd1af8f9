/*
 * Checks how ReaderState reports changes through Qt signals. Assigning a different value emits
 * that property's own signal before the assignment returns, and assigning an equal one emits
 * nothing. The tests count emissions with spies, or record the value seen inside a slot. The last
 * one checks the starting state.
 */
#include "reader/state/reader_state.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace lumara;

namespace {

struct WatchedLocationIndex : ::testing::Test {
    // Assigned before any test connects, so this first change to 4 is not counted.
    void SetUp() override { state.locationIndex = 4; }

    ReaderState state;
};

TEST_F(WatchedLocationIndex, EqualAssignmentNotifiesNobody)
{
    const QSignalSpy notifications(&state, &ReaderState::locationIndexChanged);
    state.locationIndex = 4;
    state.locationIndex = 4;
    EXPECT_EQ(notifications.count(), 0);
}

TEST_F(WatchedLocationIndex, ChangeAndChangeBackNotifiesTwiceBeforeEachAssignmentReturns)
{
    std::vector<int> seen;
    // The slot reads the state rather than a signal argument, which shows that the new value is
    // already stored when the signal goes out. The connection lasts as long as the state but holds
    // a reference to the local seen, so nothing may be assigned after the test body ends.
    QObject::connect(&state, &ReaderState::locationIndexChanged, [&] { seen.push_back(state.locationIndex); });
    state.locationIndex = -1;
    EXPECT_EQ(seen, std::vector<int>({-1}));
    state.locationIndex = 4;
    EXPECT_EQ(seen, std::vector<int>({-1, 4}));
}

// Three spies on one object show that the signals do not mix: two properties change and the third
// spy stays at 0. Going from 1 to 3 counts once, and the second 3 adds nothing.
TEST(ReaderStateTest, EveryWatchedValueNotifiesItsOwnSignal)
{
    ReaderState state;
    const QSignalSpy highlighted(&state, &ReaderState::locationIndexChanged);
    const QSignalSpy playing(&state, &ReaderState::isPlayingChanged);
    const QSignalSpy repetitions(&state, &ReaderState::repetitionCountChanged);
    state.isPlaying = true;
    state.repetitionCount = 3;
    state.repetitionCount = 3;
    EXPECT_EQ(highlighted.count(), 0);
    EXPECT_EQ(playing.count(), 1);
    EXPECT_EQ(repetitions.count(), 1);
}

TEST(ReaderStateTest, StartsIdle)
{
    const ReaderState state;
    EXPECT_TRUE(state.chapters.isEmpty() && state.verses.isEmpty() && state.locations.isEmpty());
    // -1 stands for no location, since 0 would already be the first index of the list.
    EXPECT_EQ(state.locationIndex.value(), -1);
    EXPECT_EQ(state.track, -1);
    EXPECT_FALSE(state.isPlaying.value());
    EXPECT_EQ(state.repetitionCount.value(), 1);
    EXPECT_EQ(state.reciterIndex, 0);
    EXPECT_FALSE(state.goingBack);
    EXPECT_FALSE(state.editingPlaylist);
}

} // namespace
