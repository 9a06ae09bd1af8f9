#pragma once

// Checks of state that other threads, timers or queued work bring about: each waits, running
// the event loop, until its condition holds (five seconds at most), then checks it as the
// GoogleTest macro of the same name would, with its message and values. A condition already
// true returns at once. For "nothing happens", wait on the signal that must not come instead.

#include <QTest>

namespace lumara::testing {

constexpr int kEventuallyMilliseconds = 5000;

template<typename Condition>
void eventually(Condition condition)
{
    (void)QTest::qWaitFor([&condition] { return bool(condition()); }, kEventuallyMilliseconds);
}

} // namespace lumara::testing

#define EXPECT_EVENTUALLY_TRUE(condition)                                                                              \
    if (::lumara::testing::eventually([&] { return bool(condition); }); false) {                                       \
    } else                                                                                                             \
        EXPECT_TRUE(condition)

#define EXPECT_EVENTUALLY_FALSE(condition)                                                                             \
    if (::lumara::testing::eventually([&] { return !bool(condition); }); false) {                                      \
    } else                                                                                                             \
        EXPECT_FALSE(condition)

#define EXPECT_EVENTUALLY_EQ(actual, expected)                                                                         \
    if (::lumara::testing::eventually([&] { return (actual) == (expected); }); false) {                                \
    } else                                                                                                             \
        EXPECT_EQ(actual, expected)

#define ASSERT_EVENTUALLY_TRUE(condition)                                                                              \
    if (::lumara::testing::eventually([&] { return bool(condition); }); false) {                                       \
    } else                                                                                                             \
        ASSERT_TRUE(condition)

#define ASSERT_EVENTUALLY_EQ(actual, expected)                                                                         \
    if (::lumara::testing::eventually([&] { return (actual) == (expected); }); false) {                                \
    } else                                                                                                             \
        ASSERT_EQ(actual, expected)
