// The lumara program started as a person starts it, on the offscreen platform with the
// process's temporary home.
#include "screen/screen_rig.h"

#include "reader/platform/audio/kept_recitations.h"
#include "reader/start/single_instance.h"
#include "support/https_test_server.h"
#include "support/tone_files.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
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

// The start-up benchmark reads the time to the first paint and the processor time spent until
// then from the line the program prints.
TEST(ProgramTest, TheFirstPaintIsToldWithItsTimeAndTheProcessorTimeSpent)
{
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LUMARA_REPORT_FIRST_PAINT"), QStringLiteral("quit"));
    run.setProcessEnvironment(environment);
    run.start(kProgram, {QStringLiteral("--page=3")});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QByteArray said = run.readAllStandardOutput();
    long long milliseconds = 0;
    int pages = 0;
    double uiThread = 0.0;
    double all = 0.0;
    ASSERT_EQ(std::sscanf(said.constData(),
                          "lumara: first page painted after %lld ms; pages shown: %d; cpu: %lf ms on the ui thread, "
                          "%lf ms in all",
                          &milliseconds, &pages, &uiThread, &all),
              4)
        << said.toStdString();
    EXPECT_EQ(pages, 1);
    EXPECT_GT(uiThread, 0.0);
    EXPECT_GE(all, uiThread);
    EXPECT_GE(double(milliseconds) + 1.0, uiThread) << "the UI thread cannot have run longer than the process";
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

// Asked to end while a download is under way (SIGTERM, as a desktop's logout sends; Ctrl+Q and
// closing the window take the same way out), the reader ends by itself and loses nothing: the
// page and the window's place are saved, and the download goes on at the next start from the
// byte where it stopped.
TEST(ProgramTest, QuittingEndsTheProcessAndLosesNothing)
{
    const QString folder = QStringLiteral("Quit_64kbps");
    const QString file = QStringLiteral("001001.mp3");
    QTemporaryDir served;
    QDir().mkpath(served.filePath("data/" + folder));
    const QString servedFile = served.filePath("data/" + folder + '/' + file);
    writeToneMp3(servedFile, 440, 4);
    const QByteArray servedContent = [&] {
        QFile content(servedFile);
        return content.open(QIODevice::ReadOnly) ? content.readAll() : QByteArray();
    }();
    HttpsTestServer server(served.path());

    const QString root = KeptRecitations::defaultRoot();
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    const auto cleanUp = qScopeGuard([&] { QDir(root).removeRecursively(); });
    {
        QFile queue(root + "/downloads.queue");
        ASSERT_TRUE(queue.open(QIODevice::WriteOnly));
        queue.write((folder + "\tchapter 1\t" + file + '\n').toUtf8());
    }
    const QString kept = root + '/' + folder + '/' + file;
    const QString partial = kept + ".part";
    const auto start = [&](QProcess &reader, const QString &base) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LUMARA_AUDIO_BASE"), server.url(base).toString());
        environment.insert(QStringLiteral("LUMARA_CA_FILE"), server.caFile());
        reader.setProcessEnvironment(environment);
        reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        reader.start(kProgram, {QStringLiteral("--page=301")});
        return reader.waitForStarted(10000);
    };
    const auto quit = [](QProcess &reader) {
        reader.terminate();
        ASSERT_TRUE(reader.waitForFinished(30000));
        EXPECT_EQ(reader.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(reader.exitCode(), 0);
    };

    // The server sends half of the file and then holds the connection open.
    QProcess first;
    ASSERT_TRUE(start(first, QStringLiteral("stall/")));
    ASSERT_TRUE(ScreenRig::waitFor([&] { return QFileInfo(partial).size() > 0; }, 30000));
    quit(first);
    const QSettings preferences(qEnvironmentVariable("LUMARA_PREFERENCES"), QSettings::IniFormat);
    EXPECT_EQ(preferences.value("page").toInt(), 300);
    EXPECT_FALSE(preferences.value("window/geometry").toString().isEmpty());
    EXPECT_TRUE(QFile::exists(root + "/downloads.queue"));
    const qint64 partialBytes = QFileInfo(partial).size();
    EXPECT_GT(partialBytes, 0);

    QProcess second;
    ASSERT_TRUE(start(second, QString()));
    EXPECT_TRUE(ScreenRig::waitFor([&] { return !QFile::exists(root + "/downloads.queue"); }, 30000));
    quit(second);
    QFile keptFile(kept);
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(keptFile.readAll() == servedContent);
    EXPECT_TRUE(
        server.requestedPaths().contains("/data/" + folder + '/' + file + " from " + QString::number(partialBytes)))
        << server.requestedPaths().join(' ').toStdString();
}

} // namespace
} // namespace lumara
