/*
 * Runs the fetching of verse audio against a local HTTPS server, covering whole transfers, cache
 * hits, a resumed connection and failures with their kinds. A test builds a fetcher on its own
 * empty cache folder, opens an address under a number, and lets the event loop run until the
 * transfer is complete or failed. It then compares the content with the served file, or looks at
 * the failure, the server's list of requests and the cache folder. The audio files are made once
 * for the suite, while server and cache folder belong to a single test.
 */
#include "reader/platform/audio/verse_fetcher.h"
#include "support/https_test_server.h"
#include "support/qstring_printer.h"
#include "support/tone_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace lumara {
namespace {

// The upper bound of one wait. It has to stay well above the 1500 ms and 3000 ms limits given to
// the fetcher, since a transfer may use up several tries before it reports failure.
constexpr int kWaitMs = 20000;

// Verse files over local HTTPS, fetched with short limits so that stalls and slow servers
// show within seconds.
class VerseFetchTest : public ::testing::Test {
protected:
    // Runs before the first fixture is constructed, which matters because the server member takes
    // its folder from files.
    static void SetUpTestSuite()
    {
        files = new QTemporaryDir;
        writeToneMp3(files->filePath("long.mp3"), 330, 2.0);
        writeToneMp3(files->filePath("a.mp3"), 440, 0.4);
        // Opening for writing is enough to create a file of zero bytes; the temporary QFile closes
        // it at the end of the statement.
        QFile(files->filePath("empty.mp3")).open(QIODevice::WriteOnly);
    }
    // The folder is held by a plain static pointer, so nothing else deletes it; deleting the
    // QTemporaryDir also removes the files on disk.
    static void TearDownTestSuite()
    {
        delete files;
        files = nullptr;
    }

    // Fetchers made within one test share a cache folder, so a second one finds what the first
    // stored, as after a restart. The server must still exist when this is called, because the
    // certificate authority file comes from it.
    std::unique_ptr<VerseFetcher> makeFetcher(int stallMs = 1500, int slowWindowMs = 3000)
    {
        VerseFetcher::Settings settings;
        settings.caFile = server->caFile();
        settings.cacheFolder = cacheFolder.filePath("verses");
        settings.stallMs = stallMs;
        settings.slowWindowMs = slowWindowMs;
        return std::make_unique<VerseFetcher>(settings);
    }

    // Waits until the transfer is complete or failed; false when neither came in time.
    static bool settled(const std::shared_ptr<VerseTransfer> &transfer)
    {
        // qWaitFor keeps processing events while it polls. Sleeping here instead would hold up the
        // network replies that the condition waits for.
        return QTest::qWaitFor([&] { return transfer->isComplete() || transfer->failure(); }, kWaitMs);
    }

    // Reads the expected bytes from the same folder the server serves, so the tests hold no sizes
    // or contents of their own.
    static QByteArray fileContent(const QString &name)
    {
        QFile file(files->filePath(name));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    static inline QTemporaryDir *files = nullptr;
    QTemporaryDir cacheFolder;
    // A new server for each test means that its list of requested paths starts empty, and the
    // tests can compare the whole list.
    std::unique_ptr<HttpsTestServer> server = std::make_unique<HttpsTestServer>(files->path());
};

TEST_F(VerseFetchTest, AFileIsFetchedOnceAndThenServedFromTheCache)
{
    auto fetcher = makeFetcher();
    const auto first = fetcher->open(server->url("a.mp3"), 1);
    ASSERT_TRUE(settled(first));
    ASSERT_TRUE(first->isComplete()) << first->failure().value_or("").toStdString();
    EXPECT_EQ(first->content(), fileContent("a.mp3"));

    // A repetition, a replay and another fetcher on the same folder (another process): the
    // file is in the cache by the time the transfer says it is complete.
    const auto again = fetcher->open(server->url("a.mp3"), 2);
    // Checked without waiting: a verse found in the cache is complete as soon as open returns.
    EXPECT_TRUE(again->isComplete());
    auto nextStart = makeFetcher();
    EXPECT_EQ(nextStart->open(server->url("a.mp3"), 3)->content(), fileContent("a.mp3"));
    // Three opens and a single request: the second and third were answered without the network.
    EXPECT_EQ(server->requestedPaths(), QStringList {"/a.mp3"});
}

TEST_F(VerseFetchTest, WithTheNetworkGoneCachedVersesStillPlayAndOthersFail)
{
    auto fetcher = makeFetcher();
    // Waiting for the end of this transfer is what puts a.mp3 into the cache; the rest of the test
    // depends on it.
    ASSERT_TRUE(settled(fetcher->open(server->url("a.mp3"), 1)));
    // Both addresses are taken while the server exists, since it is the server that builds them.
    const QUrl cached = server->url("a.mp3");
    const QUrl uncached = server->url("long.mp3");
    server.reset();

    const auto fromCache = fetcher->open(cached, 2);
    EXPECT_TRUE(fromCache->isComplete());
    EXPECT_EQ(fromCache->content(), fileContent("a.mp3"));
    const auto unreachable = fetcher->open(uncached, 3);
    ASSERT_TRUE(settled(unreachable));
    // Nothing listens on the server's port any more, so the system refuses the connection at once
    // and no stall limit is involved.
    EXPECT_TRUE(unreachable->failure().value_or("").contains("refused")) << unreachable->failure()->toStdString();
    EXPECT_EQ(unreachable->typedFailure()->kind, PlaybackFailureKind::noConnection);
}

TEST_F(VerseFetchTest, ABrokenConnectionIsResumedWhereItStopped)
{
    auto fetcher = makeFetcher();
    const auto transfer = fetcher->open(server->url("truncated/long.mp3"), 1);
    ASSERT_TRUE(settled(transfer));
    ASSERT_TRUE(transfer->isComplete()) << transfer->failure().value_or("").toStdString();
    EXPECT_EQ(transfer->content(), fileContent("long.mp3"));
    const QStringList requests = server->requestedPaths();
    ASSERT_EQ(requests.size(), 2);
    // The first answer stops half way and the second request asks for the rest. With a file of
    // 1001 bytes the integer division gives 500, so the entry would read "/truncated/long.mp3 from
    // 500". A restart from the beginning would lack that offset.
    EXPECT_EQ(requests[1], QStringLiteral("/truncated/long.mp3 from %1").arg(fileContent("long.mp3").size() / 2));
}

TEST_F(VerseFetchTest, AReaderWaitsForDataAndLearnsOfAFailure)
{
    auto fetcher = makeFetcher();
    // The number 7 is the key under which the failure is fetched again with takeFailure below.
    const auto transfer = fetcher->open(server->url("broken/long.mp3"), 7);
    std::atomic<bool> cancelled = false;
    QByteArray read;
    char buffer[4096];
    // The reader's side runs on a thread of its own, as mpv's does.
    std::unique_ptr<QThread> reader(QThread::create([&] {
        // The bytes collected so far serve as the offset of the next read. A positive count is
        // data, zero is the end and a negative one a failure; the marker appended afterwards tells
        // the last two apart.
        qint64 count = 0;
        while ((count = transfer->read(buffer, read.size(), sizeof buffer, cancelled)) > 0)
            read.append(buffer, count);
        read.append(count < 0 ? "<failed>" : "<end>");
    }));
    reader->start();
    // The main thread has to keep its event loop running while the reader blocks. Joining the
    // thread directly would stop the download that the reader is waiting for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader->isFinished(); }, kWaitMs));
    EXPECT_TRUE(read.endsWith("<failed>"));
    // A connection that breaks each time costs one request per try, so the length of the list is
    // the number of tries.
    EXPECT_EQ(server->requestedPaths().size(), VerseDownload::kTries);
    const std::optional<PlaybackFailure> failure = fetcher->takeFailure(7);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->cause.contains("broke off")) << failure->cause.toStdString();
    EXPECT_EQ(failure->kind, PlaybackFailureKind::noConnection);
    // Taking a failure removes it, so a second caller with the same number gets nothing.
    EXPECT_FALSE(fetcher->takeFailure(7)); // taken
    EXPECT_TRUE(QDir(cacheFolder.filePath("verses")).entryList(QDir::Files).isEmpty());
}

TEST_F(VerseFetchTest, BadAnswersFailWithAClearCause)
{
    struct Case {
        const char *name;
        const char *path;
        const char *causeMentions;
        PlaybackFailureKind kind;
    };
    using enum PlaybackFailureKind;
    // The first part of a path selects how the server misbehaves. The last two cases meet
    // different limits: the stalled transfer runs into the 1500 ms without data, whereas a byte
    // every 1000 ms keeps within that and is caught by the 3000 ms window for slow transfers.
    const Case cases[] = {
        {"missing file", "missing.mp3", "404", fileMissing},
        {"server error", "server-error", "500", serverError},
        {"web page instead of audio", "html/a.mp3", "text page", serverError},
        {"empty file", "empty.mp3", "empty", serverError},
        {"redirect to plain http", "insecure-redirect/a.mp3", "not secure", serverError},
        {"connection that breaks every time", "broken/long.mp3", "broke off", noConnection},
        {"stalled transfer", "stall/long.mp3", "no data", slowConnection},
        {"server that drips a byte a second", "drip/long.mp3", "slower than it plays", slowConnection},
    };
    // One fetcher serves all the cases under the same number, so a failure must not spill over
    // into the transfer opened next.
    auto fetcher = makeFetcher();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto transfer = fetcher->open(server->url(c.path), 1);
        ASSERT_TRUE(settled(transfer));
        EXPECT_FALSE(transfer->isComplete());
        EXPECT_TRUE(transfer->failure().value_or("").contains(c.causeMentions))
            << transfer->failure().value_or("").toStdString();
        EXPECT_EQ(transfer->typedFailure().value_or(PlaybackFailure {}).kind, c.kind);
    }
    // Nothing fetched over plain http, and nothing failed kept in the cache.
    for (const QString &path : server->requestedPaths())
        EXPECT_FALSE(path.startsWith("/a.mp3")) << path.toStdString();
    // Had the redirect been followed, the server would have listed "/a.mp3"; the web page case is
    // listed as "/html/a.mp3" and does not match that check.
    EXPECT_TRUE(QDir(cacheFolder.filePath("verses")).entryList(QDir::Files).isEmpty());
}

TEST_F(VerseFetchTest, AServerWhoseCertificateIsNotTrustedIsRefused)
{
    VerseFetcher::Settings settings;
    settings.cacheFolder = cacheFolder.filePath("verses");
    // Server and file are those of the tests that succeed, so the absent authority is what makes
    // the difference.
    VerseFetcher fetcher(settings); // without the test server's authority
    const auto transfer = fetcher.open(server->url("a.mp3"), 1);
    ASSERT_TRUE(settled(transfer));
    EXPECT_FALSE(transfer->isComplete());
    EXPECT_EQ(transfer->typedFailure().value_or(PlaybackFailure {}).kind, PlaybackFailureKind::certificateRefused)
        << transfer->failure().value_or("").toStdString();
}

TEST_F(VerseFetchTest, CredentialsInTheAddressNeverReachAMessage)
{
    auto fetcher = makeFetcher();
    QUrl address = server->url("missing.mp3");
    address.setUserName("reader");
    address.setPassword("s3cret");
    const auto transfer = fetcher->open(address, 1);
    ASSERT_TRUE(settled(transfer));
    const QString cause = transfer->failure().value_or("");
    // Finding 404 first shows that a real message was produced; an empty one would pass the check
    // for credentials without proving anything.
    EXPECT_TRUE(cause.contains("404")) << cause.toStdString();
    EXPECT_FALSE(cause.contains("s3cret") || cause.contains("reader@")) << cause.toStdString();
}

// A reply that failed by itself (an HTTP error) is not aborted again: Qt would say on stderr
// that its error was reported twice.
TEST_F(VerseFetchTest, AnAnswerThatFailedIsNotAbortedAgain)
{
    // A Qt message handler is a plain function pointer, so the lambda cannot capture. A static
    // list is reachable without capture, but outlives the test and must be cleared for a repeated
    // run.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { warnings << message; });
    auto fetcher = makeFetcher();
    for (const char *path : {"missing.mp3", "server-error", "html/a.mp3"}) {
        const auto transfer = fetcher->open(server->url(path), 1);
        EXPECT_TRUE(settled(transfer));
    }
    // The fetcher is destroyed while the handler is still installed, so that warnings raised
    // during its teardown are collected too.
    fetcher.reset();
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, QStringList {});
}

} // namespace
} // namespace lumara
