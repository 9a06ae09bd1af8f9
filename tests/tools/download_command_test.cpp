/*
 * Runs lumara-tool as a child process and checks its exit code, its messages, the files it keeps
 * and, for the resumed download, what the server was asked for. The suite makes one folder of
 * identical tone files that the tests share, while a test's fixture brings its own HTTPS server
 * and an empty data home. startDownload ties the child to both through its environment, and kept
 * lists what the child left on disk.
 */
#include "support/https_test_server.h"
#include "support/qstring_printer.h"
#include "support/tone_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace lumara {
namespace {

// Two minutes for a child process; past that waitForFinished returns false and the ASSERT around
// it ends the test.
constexpr int kWaitMs = 120000;
const QString kFolder = QStringLiteral("Local_Reciter_64kbps");
// Chapter 2: 286 verses, enough that a download is still running when it is killed.
constexpr int kVerses = 286;

// A file that cannot be opened reads as empty, so a missing verse shows up as a mismatch with the
// tone.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Pads the verse to three digits, so verse 7 is 002007.mp3; the fixed 002 goes with "--chapters 2"
// in startDownload.
QString verseFile(int verse)
{
    return QStringLiteral("002%1.mp3").arg(verse, 3, 10, QLatin1Char('0'));
}

// "lumara-tool download" from a reciter folder outside the catalogue on the local HTTPS server.
class DownloadCommandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Must exist before a fixture is built, because the server member takes served->path() in
        // its initializer.
        served = new QTemporaryDir;
        const QString folder = served->filePath("data/" + kFolder);
        QDir().mkpath(folder);
        writeToneMp3(served->filePath("tone.mp3"), 440, 2.0);
        for (int verse = 1; verse <= kVerses; ++verse)
            QFile::copy(served->filePath("tone.mp3"), folder + '/' + verseFile(verse));
    }
    static void TearDownTestSuite()
    {
        delete served;
        served = nullptr;
    }

    // Returns without waiting. Two calls within a test share dataHome, which is what lets the
    // second process find the files of the first.
    void startDownload(QProcess &process, const QString &underServer = {}) const
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LUMARA_AUDIO_BASE", server.url(underServer).toString());
        environment.insert("LUMARA_CA_FILE", server.caFile());
        environment.insert("XDG_DATA_HOME", dataHome.path());
        process.setProcessEnvironment(environment);
        process.start(LUMARA_TOOL, {"download", "--reciter", kFolder, "--chapters", "2"});
    }

    QString keptFolder() const { return dataHome.filePath("lumara/recitations/" + kFolder); }
    // A folder that does not exist lists as empty, so this also works when nothing was ever kept.
    QStringList kept(const QString &pattern) const { return QDir(keptFolder()).entryList({pattern}, QDir::Files); }

    static inline QTemporaryDir *served = nullptr;
    HttpsTestServer server {served->path()};
    QTemporaryDir dataHome;
};

TEST_F(DownloadCommandTest, AKilledDownloadResumesWithoutRefetchingOrBreakingAnyFile)
{
    QProcess first;
    startDownload(first);
    // Killed as soon as 30 verses are kept, in the middle of the next transfers.
    int progressLines = 0;
    // One signal can bring several progress lines, so the lines are counted and not the signals.
    // The handler runs inside waitForFinished below, so connecting after the start loses no
    // output.
    QObject::connect(&first, &QProcess::readyReadStandardError, [&] {
        progressLines += QString::fromUtf8(first.readAllStandardError()).count("download: ");
        if (progressLines >= 30 && first.state() == QProcess::Running)
            first.kill();
    });
    ASSERT_TRUE(first.waitForFinished(kWaitMs));
    // A normal exit would mean all verses arrived before the kill, leaving nothing to resume.
    ASSERT_EQ(first.exitStatus(), QProcess::CrashExit) << "the download ended before it was killed";

    const QStringList keptBefore = kept("*.mp3");
    ASSERT_GE(keptBefore.size(), 30);
    ASSERT_LT(keptBefore.size(), kVerses);
    QMap<QString, qint64> partialBefore;
    // Dropping the five characters of ".part" turns 002031.mp3.part into 002031.mp3, the name
    // under which the request is looked up below.
    for (const QString &part : kept("*.part"))
        partialBefore.insert(part.chopped(5), QFileInfo(keptFolder() + '/' + part).size());
    // The log also holds the first run's requests; mid() skips that many to leave those of the
    // second.
    const qsizetype requestsBefore = server.requestedPaths().size();

    QProcess second;
    startDownload(second);
    ASSERT_TRUE(second.waitForFinished(kWaitMs));
    const QString errors = QString::fromUtf8(second.readAllStandardError());
    EXPECT_EQ(second.exitCode(), 0) << errors.toStdString();
    // A single arg() fills both places: "286 of 286 verses kept".
    EXPECT_TRUE(errors.contains(QStringLiteral("%1 of %1 verses kept").arg(kVerses))) << errors.toStdString();

    // No file kept before was fetched again; partial ones were resumed where they stopped.
    for (const QString &request : server.requestedPaths().mid(requestsBefore)) {
        // The path is the text before the first space, and the file name its last segment:
        // "/data/x/002031.mp3 from 4096" gives 002031.mp3.
        const QString file = request.section(' ', 0, 0).section('/', -1);
        EXPECT_FALSE(keptBefore.contains(file)) << request.toStdString();
        // value() is 0 for a file without a partial, so those, and empty partials, need no " from
        // N" in their request.
        if (partialBefore.value(file) > 0) {
            EXPECT_TRUE(request.endsWith(QStringLiteral(" from %1").arg(partialBefore.value(file))))
                << request.toStdString();
        }
    }
    // Every verse kept, none broken, nothing partial left.
    const QByteArray tone = contentOf(served->filePath("tone.mp3"));
    EXPECT_EQ(kept("*.mp3").size(), kVerses);
    for (int verse = 1; verse <= kVerses; ++verse)
        EXPECT_EQ(contentOf(keptFolder() + '/' + verseFile(verse)), tone) << verseFile(verse).toStdString();
    EXPECT_TRUE(kept("*.part").isEmpty());
}

TEST_F(DownloadCommandTest, ARefusingServerEndsWithAMessageAndExitCodeOne)
{
    QProcess process;
    startDownload(process, "refuse/");
    ASSERT_TRUE(process.waitForFinished(kWaitMs));
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(errors.contains(QRegularExpression("the server refused 002\\d{3}\\.mp3: 403 Forbidden")))
        << errors.toStdString();
    // Not even an empty or partial file may stay behind after a refusal.
    EXPECT_TRUE(kept("*").isEmpty());
}

TEST_F(DownloadCommandTest, WrongArgumentsAreRefusedWithTheUsage)
{
    // In turn: a folder that climbs out of its parent, chapter 0, a range running backwards, and
    // no chapters at all. Exit code 2 tells these from the 1 of a failed download.
    for (const QStringList &arguments : {QStringList {"download", "--reciter", "../x", "--chapters", "2"},
                                         QStringList {"download", "--reciter", kFolder, "--chapters", "0-3"},
                                         QStringList {"download", "--reciter", kFolder, "--chapters", "5-2"},
                                         QStringList {"download", "--reciter", kFolder}}) {
        QProcess process;
        process.start(LUMARA_TOOL, arguments);
        ASSERT_TRUE(process.waitForFinished(kWaitMs));
        EXPECT_EQ(process.exitCode(), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(process.readAllStandardError().contains("download: wants --reciter FOLDER"));
    }
}

} // namespace
} // namespace lumara
