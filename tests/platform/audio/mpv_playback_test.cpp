#include "support/wait_for.h"
#include "reader/platform/audio/audio_player.h"
#include "reader/platform/audio/player_exception.h"
#include "reader/platform/lifetime.h"
#include "support/https_test_server.h"
#include "support/qstring_printer.h"
#include "support/report_log.h"
#include "support/tone_files.h"

#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace lumara {
namespace {

using testing::ReportLog;

constexpr int reportTimeoutMs = 15000;

// Short tones of different pitch served over HTTPS with a certificate the player trusts.
class MpvPlaybackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        files = new QTemporaryDir;
        writeToneMp3(files->filePath("a.mp3"), 440, 0.4);
        writeToneMp3(files->filePath("b.mp3"), 660, 0.4);
        writeToneMp3(files->filePath("c.mp3"), 880, 0.4);
        writeToneMp3(files->filePath("long.mp3"), 330, 2.0);
        QFile garbage(files->filePath("garbage.mp3"));
        garbage.open(QIODevice::WriteOnly);
        garbage.write(QByteArray(20000, 'x'));
        QFile(files->filePath("empty.mp3")).open(QIODevice::WriteOnly);
        QFile junk(files->filePath("junk.mp3"));
        junk.open(QIODevice::WriteOnly);
        junk.resize(50 * 1024 * 1024); // sparse: no 50 MB written to the disk
    }

    static void TearDownTestSuite()
    {
        delete files;
        files = nullptr;
    }

    MpvPlaybackTest()
    {
        qputenv("LUMARA_CA_FILE", server.caFile().toUtf8());
        qputenv("LUMARA_AUDIO_OUTPUT", "null");
        player = AudioPlayer::createDefault();
        log = std::make_unique<ReportLog>(*player, ReportLog::ErrorLines::indexOnly);
    }

    ~MpvPlaybackTest() override
    {
        log.reset();
        player.reset();
    }

    void attach(const QStringList &names)
    {
        QStringList addresses;
        for (const auto &name : names)
            addresses << server.url(name).toString();
        attachAddresses(addresses);
    }

    void attachAddresses(const QStringList &addresses)
    {
        QList<PlaylistItem> items;
        for (const auto &address : addresses)
            items << makePlaylistItem(address);
        lumara::testing::waitFor(playlist.addAll(items));
        lumara::testing::waitFor(player->setAudioSource(playlist));
    }

    bool waitForReport(const QString &line) const
    {
        return QTest::qWaitFor([&] { return log->contains(line); }, reportTimeoutMs);
    }

    static inline QTemporaryDir *files = nullptr;
    HttpsTestServer server {files->path()};
    ConcatenatingPlaylist playlist;
    std::unique_ptr<AudioPlayer> player;
    std::unique_ptr<ReportLog> log;
};

TEST_F(MpvPlaybackTest, PlaysThreeItemsInOrderAndCompletes)
{
    attach({"a.mp3", "b.mp3", "c.mp3"});
    lumara::testing::waitFor(player->play());
    ASSERT_TRUE(waitForReport("state completed")) << log->lines().join(", ").toStdString();

    EXPECT_EQ(log->only({"index 0", "index 1", "index 2", "playing true", "state completed"}),
              (QStringList {"index 0", "playing true", "index 1", "index 2", "state completed"}));
    EXPECT_TRUE(player->playing());
    EXPECT_EQ(server.requestedPaths(), (QStringList {"/a.mp3", "/b.mp3", "/c.mp3"}));
}

// The null output plays in real time through a buffer, as a sound card does: mpv decodes the
// next item about 0.4 s before it is heard. Each item is reported when it is heard: the second
// 2-second item not before 2 s after play, the end of the book not before 4 s (the reports come
// later on a busy machine, never earlier).
TEST_F(MpvPlaybackTest, ItemsAreReportedWhenTheyAreHeardNotWhenDecoded)
{
    attach({"long.mp3", "long.mp3"});
    QElapsedTimer sincePlay;
    qint64 secondReportedMs = -1;
    QObject watching;
    QObject::connect(player.get(), &AudioPlayer::currentIndexReported, &watching, [&](std::optional<int> item) {
        if (item == 1 && secondReportedMs < 0)
            secondReportedMs = sincePlay.elapsed();
    });
    sincePlay.start();
    lumara::testing::waitFor(player->play());
    ASSERT_TRUE(waitForReport("state completed")) << log->lines().join(", ").toStdString();
    const qint64 completedMs = sincePlay.elapsed();

    constexpr qint64 kClockSlackMs = 40;
    EXPECT_GE(secondReportedMs, 2000 - kClockSlackMs);
    EXPECT_GE(completedMs, 4000 - kClockSlackMs);
}

TEST_F(MpvPlaybackTest, SeekAndStepBetweenItems)
{
    attach({"a.mp3", "b.mp3", "c.mp3"});
    lumara::testing::waitFor(player->seek(2));
    lumara::testing::waitFor(player->seekToNext());
    lumara::testing::waitFor(player->seekToPrevious());
    EXPECT_EQ(player->currentIndex(), 1);
    lumara::testing::waitFor(player->play());
    ASSERT_TRUE(waitForReport("state completed")) << log->lines().join(", ").toStdString();

    EXPECT_EQ(log->only({"index 0", "index 1", "index 2", "state completed"}),
              (QStringList {"index 0", "index 2", "index 1", "index 2", "state completed"}));
    // Each file fetched once: c.mp3, heard twice, the second time from the verse cache.
    const QStringList requested = server.requestedPaths();
    EXPECT_EQ(requested.count("/c.mp3"), 1);
    EXPECT_EQ(requested.count("/b.mp3"), 1);
}

TEST_F(MpvPlaybackTest, InsertAndRemoveWhilePlayingKeepTheSoundGoing)
{
    attach({"long.mp3", "a.mp3", "b.mp3"});
    lumara::testing::waitFor(player->play());
    ASSERT_TRUE(waitForReport("state ready"));

    lumara::testing::waitFor(playlist.insert(0, makePlaylistItem(server.url("c.mp3").toString())));
    EXPECT_EQ(player->currentIndex(), 1);
    lumara::testing::waitFor(playlist.removeAt(2));
    EXPECT_EQ(player->currentIndex(), 1);
    lumara::testing::waitFor(playlist.insert(2, makePlaylistItem(server.url("c.mp3").toString())));
    ASSERT_TRUE(waitForReport("state completed")) << log->lines().join(", ").toStdString();

    // long.mp3 played through once, without a restart, then the edited rest: c.mp3, b.mp3.
    // (a.mp3 may have been prefetched before it was removed.)
    EXPECT_EQ(log->only({"index 0", "index 1", "index 2", "index 3", "state completed"}),
              (QStringList {"index 0", "index 1", "index 2", "index 3", "state completed"}));
    const QStringList requested = server.requestedPaths();
    EXPECT_EQ(requested.count("/long.mp3"), 1);
    EXPECT_EQ(requested.mid(requested.size() - 2), (QStringList {"/c.mp3", "/b.mp3"}));
}

// What the reader does at a page change: stop, clear, append the new page, go to its first
// item and play on; and at the end of the book: stop and go back to item 0.
TEST_F(MpvPlaybackTest, RebuiltPlaylistPlaysFromItsFirstItem)
{
    attach({"a.mp3", "b.mp3"});
    lumara::testing::waitFor(player->play());
    ASSERT_TRUE(waitForReport("state completed")) << log->lines().join(", ").toStdString();

    lumara::testing::waitFor(player->stop());
    lumara::testing::waitFor(playlist.clear());
    EXPECT_EQ(player->currentIndex(), std::nullopt);
    lumara::testing::waitFor(playlist.addAll(
        {makePlaylistItem(server.url("c.mp3").toString()), makePlaylistItem(server.url("a.mp3").toString())}));
    EXPECT_EQ(player->currentIndex(), 0);
    lumara::testing::waitFor(player->seek(0));
    lumara::testing::waitFor(player->play());
    ASSERT_TRUE(QTest::qWaitFor([&] { return log->lines().count("state completed") == 2; }, reportTimeoutMs))
        << log->lines().join(", ").toStdString();
    // a.mp3 was heard before: it comes from the verse cache.
    EXPECT_EQ(server.requestedPaths().mid(2), (QStringList {"/c.mp3"}));

    lumara::testing::waitFor(player->stop());
    lumara::testing::waitFor(player->seek(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->processingState() == ProcessingState::ready; }, reportTimeoutMs));
    EXPECT_FALSE(player->playing());
    EXPECT_EQ(player->currentIndex(), 0);
}

// Seconds of sound in the WAV file mpv writes, beyond its first `before` bytes (0 while the
// header is not written yet).
double writtenSeconds(const QString &wavFile, qint64 before)
{
    QFile file(wavFile);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 44)
        return 0.0;
    const QByteArray header = file.read(44);
    const quint32 bytesPerSecond = qFromLittleEndian<quint32>(header.constData() + 28);
    const qint64 data = file.size() - qMax<qint64>(before, 44);
    return bytesPerSecond == 0 ? 0.0 : double(data) / bytesPerSecond;
}

// Keeps the event loop blocked, as a busy UI thread would, until the condition holds.
bool blockedUntil(const std::function<bool()> &condition, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1); // polling interval; the loop ends on the condition
    }
    return true;
}

// With a PCM file as output mpv plays faster than real time: while the UI thread is busy the
// item ends inside mpv, and the notice of that end is still waiting when the player goes back
// to the item's start. That old end must not be taken for the end of the new playback.
TEST_F(MpvPlaybackTest, ReopeningAnItemIgnoresTheEndOfItsEarlierPlayback)
{
    QTemporaryDir output;
    const QString outputFile = output.filePath("out.wav");
    qputenv("LUMARA_AUDIO_OUTPUT", ("pcm:" + outputFile).toUtf8());
    auto fast = AudioPlayer::createDefault();
    ConcatenatingPlaylist one;
    lumara::testing::waitFor(one.addAll({makePlaylistItem(server.url("a.mp3").toString())}));
    lumara::testing::waitFor(fast->setAudioSource(one));
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        lumara::testing::waitFor(fast->seek(0));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return fast->processingState() == ProcessingState::ready; }, reportTimeoutMs));
        const qint64 before = QFileInfo(outputFile).size();
        lumara::testing::waitFor(fast->play());
        // The event loop stays blocked until mpv has written the whole item (0.4 s of sound):
        // its end notice then waits for the commands below.
        ASSERT_TRUE(blockedUntil([&] { return writtenSeconds(outputFile, before) >= 0.39; }, reportTimeoutMs));
        auto pausing = fast->pause();
        auto rewinding = fast->seek(0);
        lumara::testing::waitFor(std::move(pausing));
        lumara::testing::waitFor(std::move(rewinding));
        // The old end notice, if taken for a new one, would complete the player meanwhile.
        EXPECT_FALSE(QTest::qWaitFor([&] { return fast->processingState() == ProcessingState::completed; }, 300));
        EXPECT_EQ(fast->currentIndex(), 0);
        EXPECT_NE(fast->processingState(), ProcessingState::completed);
    }
}

// A connection lost once partway through a verse is resumed where it stopped: the whole
// verse is heard, and only then does the player go on.
TEST_F(MpvPlaybackTest, AConnectionLostOnceIsResumedAndTheWholeVerseHeard)
{
    QTemporaryDir output;
    const QString outputFile = output.filePath("out.wav");
    qputenv("LUMARA_AUDIO_OUTPUT", ("pcm:" + outputFile).toUtf8());
    auto recorder = AudioPlayer::createDefault();
    ReportLog reports(*recorder, ReportLog::ErrorLines::indexOnly);
    ConcatenatingPlaylist one;
    lumara::testing::waitFor(one.addAll({makePlaylistItem(server.url("truncated/long.mp3").toString())}));
    lumara::testing::waitFor(recorder->setAudioSource(one));
    lumara::testing::waitFor(recorder->play());
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.contains("state completed"); }, reportTimeoutMs))
        << reports.lines().join(", ").toStdString();
    EXPECT_FALSE(reports.contains("error 0"));
    EXPECT_NEAR(writtenSeconds(outputFile, 0), 2.0, 0.1);
    EXPECT_EQ(server.requestedPaths().size(), 2); // the first request and its resumption
}

struct FailureCase {
    const char *name;
    const char *path;
    const char *causeMentions;
};

TEST_F(MpvPlaybackTest, FailedItemStopsThePlayerAndPlayRetries)
{
    const FailureCase cases[] = {
        {"missing file", "missing.mp3", "404"},
        {"connection lost mid-file on every try", "broken/long.mp3", "broke off"},
        {"redirect to plain http", "insecure-redirect/a.mp3", "not secure"},
        {"undecodable data", "garbage.mp3", "format"},
        {"unreachable server", "https://127.0.0.1:1/a.mp3", "refused"},
        {"server error", "server-error", "500"},
        {"web page instead of audio", "html/a.mp3", "text page"},
        {"empty file", "empty.mp3", "empty"},
        {"50 MB of junk", "junk.mp3", "too large"},
    };
    for (const auto &failure : cases) {
        SCOPED_TRACE(failure.name);
        ConcatenatingPlaylist failing;
        ReportLog reports(*player, ReportLog::ErrorLines::indexOnly);
        const QString address = QString::fromLatin1(failure.path).startsWith("https:")
            ? QString::fromLatin1(failure.path)
            : server.url(failure.path).toString();
        lumara::testing::waitFor(
            failing.addAll({makePlaylistItem(server.url("a.mp3").toString()), makePlaylistItem(address),
                            makePlaylistItem(server.url("b.mp3").toString())}));
        lumara::testing::waitFor(player->setAudioSource(failing));
        lumara::testing::waitFor(player->play());
        ASSERT_TRUE(QTest::qWaitFor([&] { return reports.contains("error 1"); }, reportTimeoutMs))
            << reports.lines().join(", ").toStdString();
        EXPECT_FALSE(player->playing());
        EXPECT_EQ(player->currentIndex(), 1);
        EXPECT_TRUE(reports.causes.value(0).contains(QLatin1String(failure.causeMentions)))
            << reports.causes.value(0).toStdString();

        lumara::testing::waitFor(player->play());
        ASSERT_TRUE(QTest::qWaitFor([&] { return reports.causes.size() == 2; }, reportTimeoutMs))
            << reports.lines().join(", ").toStdString();
        EXPECT_EQ(reports.lines().count("error 1"), 2);
        EXPECT_FALSE(reports.contains("state completed"));
        lumara::testing::waitFor(player->stop());
    }
}

// A reply the engine cannot decode (a broken server's answer: 200, whole, but not audio) is not
// kept: the next try fetches the verse again instead of failing on the kept copy for ever.
TEST_F(MpvPlaybackTest, AnUndecodableVerseIsFetchedAgainOnTheNextTry)
{
    attach({"garbage.mp3"});
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ReportLog reports(*player, ReportLog::ErrorLines::indexOnly);
        lumara::testing::waitFor(player->play());
        ASSERT_TRUE(QTest::qWaitFor([&] { return reports.contains("error 0"); }, reportTimeoutMs))
            << reports.lines().join(", ").toStdString();
        EXPECT_EQ(server.requestedPaths().count("/garbage.mp3"), attempt);
    }
}

// An address may carry the user name and password of its server: no message shows them.
TEST_F(MpvPlaybackTest, AFailedItemsCauseDoesNotShowTheCredentialsOfItsAddress)
{
    QUrl address = server.url("missing.mp3");
    address.setUserName("reader");
    address.setPassword("s3cret");
    attachAddresses({address.toString()});
    lumara::testing::waitFor(player->play());
    ASSERT_TRUE(waitForReport("error 0")) << log->lines().join(", ").toStdString();
    const QString cause = log->causes.value(0);
    EXPECT_TRUE(cause.contains("404")) << cause.toStdString();
    EXPECT_TRUE(cause.contains(QStringLiteral("https://127.0.0.1:%1/missing.mp3").arg(server.url("").port())))
        << cause.toStdString(); // quoted, without them
    EXPECT_FALSE(cause.contains("s3cret")) << cause.toStdString();
    EXPECT_FALSE(cause.contains("reader")) << cause.toStdString();
}

TEST_F(MpvPlaybackTest, MoreItemsAtOnceThanTheEngineKeepsRepliesForAreAllTaken)
{
    // libmpv keeps replies for 1000 requests; the player sends them in turn instead of having
    // the ones past that refused. (What a refused command shows of its address is masked:
    // AddressCredentials' tests.)
    QUrl address = server.url("a.mp3");
    address.setUserName("reader");
    address.setPassword("s3cret");
    QList<PlaylistItem> items;
    for (int i = 0; i < 1200; ++i)
        items << makePlaylistItem(address.toString());
    lumara::testing::waitFor(playlist.addAll(items));
    EXPECT_NO_THROW(lumara::testing::waitFor(player->setAudioSource(playlist)));
}

TEST_F(MpvPlaybackTest, UntrustedCertificateIsRefused)
{
    // ffmpeg's messages reach one libmpv instance only: close the fixture's player first.
    log.reset();
    player.reset();
    HttpsTestServer stranger(files->path());
    qputenv("LUMARA_CA_FILE", stranger.caFile().toUtf8());
    auto distrusting = AudioPlayer::createDefault();
    ReportLog reports(*distrusting, ReportLog::ErrorLines::indexOnly);
    ConcatenatingPlaylist one;
    lumara::testing::waitFor(one.addAll({makePlaylistItem(server.url("a.mp3").toString())}));
    lumara::testing::waitFor(distrusting->setAudioSource(one));
    lumara::testing::waitFor(distrusting->play());
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.contains("error 0"); }, reportTimeoutMs))
        << reports.lines().join(", ").toStdString();
    EXPECT_TRUE(reports.causes.value(0).contains("certificate")) << reports.causes.value(0).toStdString();
    EXPECT_FALSE(distrusting->playing());
}

TEST_F(MpvPlaybackTest, ShutDownWhilePlayingEndsQuietly)
{
    attach({"long.mp3"});
    lumara::testing::waitFor(player->play());
    ASSERT_TRUE(waitForReport("state ready"));
    player->shutDown();
    // The player's life as far as operations go has ended: they end with ObjectGone.
    EXPECT_THROW(lumara::testing::waitFor(player->play()), ObjectGone);
    // The engine shuts down on a worker thread; let it finish before the next test's player.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

} // namespace
} // namespace lumara
