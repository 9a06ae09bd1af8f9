// The lumara program started as a person starts it, on the offscreen platform with the
// process's temporary home.
#include "screen/screen_rig.h"

#include "reader/start/single_instance.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace lumara {
namespace {

const QString kProgram = QStringLiteral(LUMARA_PROGRAM);

TEST(ProgramTest, HelpAndVersionPrintAndExitWithoutADisplay)
{
    const struct {
        const char *argument;
        int status;
        const char *says;
    } cases[] = {
        {"--help", 0, "--page <number>"},
        {"--version", 0, "lumara 0."},
        {"--page=605", 2, "1 to 604"},
        {"2:x", 2, "no chapter:verse"},
    };
    for (const auto &c : cases) {
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
        run.setProcessEnvironment(environment);
        run.start(kProgram, {QString::fromLatin1(c.argument)});
        ASSERT_TRUE(run.waitForFinished(20000)) << c.argument;
        EXPECT_EQ(run.exitCode(), c.status) << c.argument;
        const QString said = QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError());
        EXPECT_TRUE(said.contains(QLatin1String(c.says))) << c.argument << ": " << said.toStdString();
    }
}

// Qt's own options are the application's: the reader starts with them, here until its first
// page is painted.
TEST(ProgramTest, QtsOwnOptionsAreLeftToTheApplication)
{
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LUMARA_REPORT_FIRST_PAINT"), QStringLiteral("quit"));
    run.setProcessEnvironment(environment);
    run.start(kProgram, {QStringLiteral("-qwindowgeometry"), QStringLiteral("500x400"), QStringLiteral("--page=3")});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString said = QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError());
    EXPECT_EQ(run.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("first page painted"))) << said.toStdString();
}

// A second start hands its page to the reader running on the same preferences, which shows it
// (and saves it as the page read), and ends at once.
TEST(ProgramTest, ASecondStartPassesItsPageToTheRunningReader)
{
    QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).mkpath(QStringLiteral("."));
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(kProgram, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    const auto stop = qScopeGuard([&] {
        first.terminate();
        first.waitForFinished(10000);
    });
    ASSERT_TRUE(ScreenRig::waitFor([] { return QFile::exists(SingleInstance::socketPath()); }, 30000));

    const auto savedPage = [] {
        return QSettings(qEnvironmentVariable("LUMARA_PREFERENCES"), QSettings::IniFormat).value("page").toInt();
    };
    for (const auto &[argument, pageIndex] : {std::pair {"--page=301", 300}, std::pair {"2:255", 41}}) {
        QProcess second;
        second.start(kProgram, {QString::fromLatin1(argument)});
        ASSERT_TRUE(second.waitForFinished(20000)) << argument;
        EXPECT_EQ(second.exitCode(), 0) << argument;
        EXPECT_TRUE(ScreenRig::waitFor([&] { return savedPage() == pageIndex; }, 20000))
            << argument << ": page " << savedPage();
    }
    EXPECT_EQ(first.state(), QProcess::Running);
}

} // namespace
} // namespace lumara
