/*
 * Checks where the exception of a coroutine ends up. One started with runDetached has no caller to
 * catch it, so the reporter emits it with the operation's name; an awaited one throws in the
 * awaiting code and the reporter stays silent.
 */
#include "reader/platform/detached.h"
#include "reader/platform/reader_error.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QTimer>
#include <QCoro/QCoroTimer>
#include <gtest/gtest.h>

using namespace lumara;

namespace {

// The message is taken by value because the coroutine suspends: a reference to the caller's
// temporary would dangle by the time of the throw.
QCoro::Task<> failAfterATurn(QString message)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
    throw FormatError(message);
}

QCoro::Task<> awaitAndFail()
{
    co_await failAfterATurn("inner failure");
}

struct UnhandledErrors : ::testing::Test {
    std::vector<std::pair<QString, QString>> reported;
    // Context object of the connection. Its destruction disconnects the lambda, so the reporter,
    // which outlives the test, cannot call into a dead fixture.
    QObject listening;
    void SetUp() override
    {
        QObject::connect(
            &UnhandledErrorReporter::instance(), &UnhandledErrorReporter::reported, &listening,
            [this](const QString &operation, const QString &error) { reported.emplace_back(operation, error); });
    }
};

TEST_F(UnhandledErrors, DetachedFailureIsReportedOnceWithItsOperation)
{
    runDetached(failAfterATurn("Invalid double \"x\""), "readFile db/3");
    EXPECT_TRUE(reported.empty()) << "the caller does not wait";
    for (int i = 0; i < 5 && reported.empty(); ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].first, "readFile db/3");
    EXPECT_EQ(reported[0].second, "Invalid double \"x\"");
}

TEST_F(UnhandledErrors, AwaitedFailurePropagatesToTheCaller)
{
    EXPECT_THROW(lumara::testing::waitFor(awaitAndFail()), FormatError);
    EXPECT_TRUE(reported.empty());
}

} // namespace
