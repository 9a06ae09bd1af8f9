/*
 * Checks the two ways of following an Observable. A listener runs inside the assignment, once for
 * each real change, while a FrameWatcher puts its callback off to the next pass of the event loop
 * and runs it once for all changes since. The fixture attaches one of each to the same value, so a
 * test can compare them before and after nextFrame(). The last test checks the values a new
 * ReaderState starts with.
 */
#include "reader/state/frame_watcher.h"
#include "reader/state/observable.h"
#include "reader/state/reader_state.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace lumara;

namespace {

// Runs the work waiting in the event loop, which is where a watcher's rebuild waits.
void nextFrame()
{
    QCoreApplication::processEvents();
}

// Order of members matters: value and the records come before the listener and watcher that use
// them, so they are built first and destroyed last.
struct WatchedValue : ::testing::Test {
    Observable<int> value {4};
    int notifications = 0;
    std::vector<int> rebuiltWith;
    ListenerHandle counter = value.listen([this] { ++notifications; });
    FrameWatcher watcher {[this] {
        rebuiltWith.push_back(value);
    }};

    void SetUp() override { watcher.watch(value); }
};

TEST_F(WatchedValue, EqualAssignmentNotifiesNobody)
{
    value = 4;
    value = 4;
    nextFrame();
    EXPECT_EQ(notifications, 0);
    EXPECT_TRUE(rebuiltWith.empty());
}

TEST_F(WatchedValue, ChangeAndChangeBackNotifiesTwiceAndRebuildsOnceWithTheCurrentValue)
{
    value = -1;
    EXPECT_EQ(notifications, 1) << "notified before the assignment returns";
    value = 4;
    EXPECT_EQ(notifications, 2);
    EXPECT_TRUE(rebuiltWith.empty()) << "rebuilds wait for the next frame";
    nextFrame();
    // The rebuild reads the value when it runs, so it sees 4 and never -1. It runs even though the
    // value is back where it started.
    EXPECT_EQ(rebuiltWith, std::vector<int>({4}));
    nextFrame();
    EXPECT_EQ(rebuiltWith.size(), 1u);
}

TEST_F(WatchedValue, ReleasedListenersAreNotCalled)
{
    // The subscription lasts as long as its handle; resetting it detaches the listener at once.
    counter.reset();
    value = 7;
    EXPECT_EQ(notifications, 0);
}

TEST(ReaderStateTest, StartsIdle)
{
    const ReaderState state;
    EXPECT_TRUE(state.sura.isEmpty() && state.aya.isEmpty() && state.locations.isEmpty());
    EXPECT_EQ(state.locationIndex.value(), -1);
    EXPECT_EQ(state.track, -1);
    EXPECT_FALSE(state.isPlaying.value());
    EXPECT_EQ(state.repetitionCount.value(), 1);
    EXPECT_EQ(state.reciterIndex, 0);
    EXPECT_FALSE(state.goingBack);
    EXPECT_FALSE(state.updatingPlayList);
}

} // namespace
