#include "reader/platform/audio/mp3_frames.h"
#include "reader/platform/audio/recitation_downloads.h"
#include "reader/platform/audio/verse_fetcher.h"
#include "support/https_test_server.h"
#include "support/qstring_printer.h"
#include "support/tone_files.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace lumara {
namespace {

// An upper limit only: a wait ends as soon as its signal arrives.
constexpr int kWaitMs = 30000;
const QString kFolder = QStringLiteral("Test_Reciter_64kbps");

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Makes the parent folders first, so a test can place a kept file before the reciter's folder
// exists. The function returns void because ASSERT_TRUE needs that.
void write(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A disk that fills up: every file written through it draws on one budget of bytes; a write
// that does not fit writes what fits and fails as a full disk does.
class FillingDisk : public DownloadDisk {
public:
    // The budget is held by shared pointer so that the devices opened from this disk all spend the
    // same number, even from the const openToAppend().
    explicit FillingDisk(qint64 budget) : _budget(std::make_shared<qint64>(budget)) { }

    // Reports 1 TiB, so that a check of free space before the start passes and the failure comes
    // in the middle of writing.
    qint64 freeBytes(const QString &) const override { return 1LL << 40; }
    std::unique_ptr<QIODevice> openToAppend(const QString &path) const override
    {
        auto device = std::make_unique<Device>(path, _budget, _failedPath);
        if (!device->open(QIODevice::WriteOnly))
            return nullptr;
        return device;
    }
    QString failedPath() const { return *_failedPath; }

private:
    class Device : public QIODevice {
    public:
        Device(const QString &path, std::shared_ptr<qint64> budget, std::shared_ptr<QString> failedPath)
            : _file(path), _budget(std::move(budget)), _failedPath(std::move(failedPath))
        {
        }
        // The inner file is opened for appending whatever the mode, so bytes already in a partial
        // file stay, and unbuffered, so accepted bytes reach the file at once. QIODevice::open()
        // then marks the wrapper itself as open; without it write() would refuse before reaching
        // writeData().
        bool open(OpenMode mode) override
        {
            return _file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)
                && QIODevice::open(mode);
        }

    protected:
        qint64 readData(char *, qint64) override { return -1; }
        qint64 writeData(const char *data, qint64 size) override
        {
            // With a budget of 100, a first write of 60 fits and leaves 40; a second write of 60
            // stores 40, leaves 0 and returns -1.
            const qint64 fits = std::min(size, *_budget);
            _file.write(data, fits);
            *_budget -= fits;
            if (fits == size)
                return size;
            *_failedPath = _file.fileName();
            // The full disk test looks for this text in the message of the stopped signal.
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }

    private:
        QFile _file;
        std::shared_ptr<qint64> _budget;
        std::shared_ptr<QString> _failedPath;
    };

    std::shared_ptr<qint64> _budget;
    // Shared with the devices, which record here the file whose write failed; it stays empty until
    // then.
    std::shared_ptr<QString> _failedPath = std::make_shared<QString>();
};

// A disk with little room left.
class SmallDisk : public DownloadDisk {
public:
    // Decimal megabytes, which the refusal shows as "20.0 MB free".
    qint64 freeBytes(const QString &) const override { return 20LL * 1000 * 1000; }
};

// A reciter's folder of short tones on the local HTTPS server, kept into a temporary root.
class RecitationDownloadsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        served = new QTemporaryDir;
        QDir().mkpath(served->filePath("data/" + kFolder));
        // Pitch and length differ for each verse, from 240 Hz and 0.4 s for verse 1 to 440 Hz and
        // 0.9 s for verse 6, so a file kept under the wrong name would not match.
        for (int verse = 1; verse <= kVerses; ++verse)
            writeToneMp3(served->filePath(serverFile(verse)), 200 + 40 * verse, 0.3 + 0.1 * verse);
    }
    static void TearDownTestSuite()
    {
        delete served;
        served = nullptr;
    }

    // Pads the verse to three digits: verse 5 gives "112005.mp3".
    static QString fileName(int verse) { return QStringLiteral("112%1.mp3").arg(verse, 3, 10, QLatin1Char('0')); }
    static QString serverFile(int verse) { return "data/" + kFolder + '/' + fileName(verse); }
    static QByteArray servedContent(int verse) { return contentOf(served->filePath(serverFile(verse))); }
    static QStringList allFiles()
    {
        QStringList files;
        for (int verse = 1; verse <= kVerses; ++verse)
            files << fileName(verse);
        return files;
    }

    QString keptPath(int verse) const { return keptRoot.filePath(kFolder + '/' + fileName(verse)); }
    // Lists partial files too, not only whole verses, and is empty while the folder does not
    // exist.
    QStringList keptFolderEntries() const { return QDir(keptRoot.filePath(kFolder)).entryList(QDir::Files); }

    // Objects made within one test share the root and the queue file, so a second one picks up the
    // list the first left behind, as after a restart. Without a disk argument the default of the
    // settings stays.
    std::unique_ptr<RecitationDownloads> makeDownloads(const QString &underServer = {},
                                                       std::shared_ptr<const DownloadDisk> disk = nullptr)
    {
        RecitationDownloads::Settings settings;
        settings.base = server->url(underServer).toString();
        settings.caFile = server->caFile();
        settings.root = keptRoot.path();
        // Lies beside the reciter's folder, not in it, so keptFolderEntries() does not count it.
        settings.queueFile = keptRoot.filePath("downloads.queue");
        if (disk)
            settings.disk = std::move(disk);
        return std::make_unique<RecitationDownloads>(settings);
    }

    // Every file of the folder, kept: each one byte for byte what the server has.
    void expectAllKept() const
    {
        for (int verse = 1; verse <= kVerses; ++verse)
            EXPECT_EQ(contentOf(keptPath(verse)), servedContent(verse)) << fileName(verse).toStdString();
    }

    static constexpr int kVerses = 6;
    static inline QTemporaryDir *served = nullptr;
    QTemporaryDir keptRoot;
    // A new server for each test, so requestedPaths() starts out empty. It needs served, which
    // SetUpTestSuite() has set by then.
    std::unique_ptr<HttpsTestServer> server = std::make_unique<HttpsTestServer>(served->path());
};

TEST_F(RecitationDownloadsTest, KeepsEveryFileAndFetchesOnlyWhatIsMissingOrBroken)
{
    // One verse kept whole before, one kept broken (cut short), the rest missing.
    write(keptPath(2), servedContent(2));
    // The half file carries the final name, so the name alone cannot show that the verse has to be
    // fetched again.
    write(keptPath(4), servedContent(4).left(servedContent(4).size() / 2));
    auto downloads = makeDownloads();
    QSignalSpy finished(downloads.get(), &RecitationDownloads::finished);
    QSignalSpy ended(downloads.get(), &RecitationDownloads::downloadEnded);
    ASSERT_EQ(downloads->add({kFolder, "chapter 112", allFiles()}), std::nullopt);
    // The count is looked at first because wait() only notices signals emitted after it is called;
    // one that had already come would make it run into the time limit.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(kWaitMs));

    expectAllKept();
    EXPECT_EQ(keptFolderEntries().size(), kVerses) << keptFolderEntries().join(' ').toStdString();
    const QStringList requested = server->requestedPaths();
    EXPECT_FALSE(requested.contains("/" + serverFile(2)));
    EXPECT_TRUE(requested.contains("/" + serverFile(4)));
    // Six verses less the whole one make five requests, so the broken file is fetched once and
    // nothing is asked for twice.
    EXPECT_EQ(requested.size(), kVerses - 1) << requested.join(' ').toStdString();
    ASSERT_EQ(ended.count(), 1);
    // The count in the result includes verse 2, which was there before and never requested.
    const auto result = ended.at(0).at(0).value<DownloadProgress>();
    EXPECT_EQ(result.keptVerses, kVerses);
    EXPECT_FALSE(QFile::exists(keptRoot.filePath("downloads.queue")));
}

TEST_F(RecitationDownloadsTest, ABrokenConnectionIsResumedWithARangeRequest)
{
    auto downloads = makeDownloads("truncated/");
    QSignalSpy finished(downloads.get(), &RecitationDownloads::finished);
    ASSERT_EQ(downloads->add({kFolder, "chapter 112", {fileName(5)}}), std::nullopt);
    ASSERT_TRUE(finished.wait(kWaitMs));

    EXPECT_EQ(contentOf(keptPath(5)), servedContent(5));
    const QStringList requested = server->requestedPaths();
    // One request that is cut off and one that carries on; the server records a range request as
    // the path followed by " from " and the offset.
    ASSERT_EQ(requested.size(), 2) << requested.join(' ').toStdString();
    EXPECT_EQ(requested.at(0), "/truncated/" + serverFile(5));
    EXPECT_TRUE(requested.at(1).startsWith("/truncated/" + serverFile(5) + " from ")) << requested.at(1).toStdString();
}

TEST_F(RecitationDownloadsTest, ARefusingServerPausesWithAMessageAndLosesNothingKept)
{
    write(keptPath(1), servedContent(1));
    auto downloads = makeDownloads("refuse/");
    QSignalSpy stopped(downloads.get(), &RecitationDownloads::stopped);
    ASSERT_EQ(downloads->add({kFolder, "chapter 112", allFiles()}), std::nullopt);
    ASSERT_TRUE(stopped.wait(kWaitMs));

    const QString message = stopped.at(0).at(0).toString();
    EXPECT_TRUE(message.contains("the server refused")) << message.toStdString();
    EXPECT_TRUE(message.contains("403")) << message.toStdString();
    EXPECT_TRUE(downloads->isPaused());
    EXPECT_EQ(contentOf(keptPath(1)), servedContent(1));
    // The comparison is with the full list, so a partial file left by a refused transfer would
    // fail it too.
    EXPECT_EQ(keptFolderEntries(), QStringList {fileName(1)});
}

TEST_F(RecitationDownloadsTest, AFullDiskPausesRemovesThePartialFileAndKeepsTheRest)
{
    write(keptPath(1), servedContent(1));
    // Room for about two and a half files.
    const qint64 room = servedContent(2).size() + servedContent(3).size() + servedContent(4).size() / 2;
    // Verse 1 is already there, so five files are still to be written and the budget must run out
    // before the last of them.
    auto disk = std::make_shared<FillingDisk>(room);
    auto downloads = makeDownloads({}, disk);
    QSignalSpy stopped(downloads.get(), &RecitationDownloads::stopped);
    ASSERT_EQ(downloads->add({kFolder, "chapter 112", allFiles()}), std::nullopt);
    ASSERT_TRUE(stopped.wait(kWaitMs));

    const QString message = stopped.at(0).at(0).toString();
    EXPECT_TRUE(message.contains("the disk is full")) << message.toStdString();
    EXPECT_TRUE(message.contains("No space left on device")) << message.toStdString();
    ASSERT_FALSE(disk->failedPath().isEmpty());
    // The file that hit the limit is removed; other partial files may stay to be resumed, which
    // the loop below allows for.
    EXPECT_FALSE(QFile::exists(disk->failedPath()));
    EXPECT_EQ(contentOf(keptPath(1)), servedContent(1));
    // Whatever carries a verse's name is whole; partial files are what stopped cleanly.
    for (const QString &entry : keptFolderEntries()) {
        const QByteArray content = contentOf(keptRoot.filePath(kFolder + '/' + entry));
        if (entry.endsWith(".mp3"))
            EXPECT_TRUE(isWholeMp3(content)) << entry.toStdString();
        else
            EXPECT_TRUE(entry.endsWith(".mp3.part")) << entry.toStdString();
    }

    // With room again, resuming completes every file.
    auto roomy = makeDownloads();
    // The new object gets no add() call: its list comes from the queue file written by the paused
    // one.
    QSignalSpy finished(roomy.get(), &RecitationDownloads::finished);
    // The old object goes before wait() runs the event loop, so only one of them works on the
    // folder while data arrives.
    downloads.reset();
    ASSERT_TRUE(finished.wait(kWaitMs));
    expectAllKept();
}

TEST_F(RecitationDownloadsTest, TooLittleRoomIsRefusedBeforeStartingWithTheSizeNeeded)
{
    auto downloads = makeDownloads({}, std::make_shared<SmallDisk>());
    QStringList whole;
    for (int chapter = 1; chapter <= 114; ++chapter)
        whole << QStringLiteral("%1001.mp3").arg(chapter, 3, 10, QLatin1Char('0'));
    // The list holds the first verse of each of the 114 chapters, "001001.mp3" to "114001.mp3". A
    // value returned by add() is the reason for refusing; std::nullopt means the list was
    // accepted.
    const std::optional<QString> refusal = downloads->add({kFolder, "the whole recitation", whole});
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->contains("not enough free disk space")) << refusal->toStdString();
    EXPECT_TRUE(refusal->contains("MB needed, 20.0 MB free")) << refusal->toStdString();
    EXPECT_TRUE(downloads->isEmpty());
    // No request was made, so the size needed is worked out without asking the server.
    EXPECT_TRUE(server->requestedPaths().isEmpty());
}

TEST_F(RecitationDownloadsTest, UnsafeNamesAreRefused)
{
    auto downloads = makeDownloads();
    // The folder and the file names are checked separately, since a "../" in either one could lead
    // out of the root.
    EXPECT_TRUE(downloads->add({"../elsewhere", "x", {fileName(1)}}));
    EXPECT_TRUE(downloads->add({kFolder, "x", {"../../escape.mp3"}}));
    EXPECT_TRUE(downloads->isEmpty());
}

TEST_F(RecitationDownloadsTest, DownloadsCarryOnAfterARestartWhereTheyStopped)
{
    {
        auto downloads = makeDownloads();
        QSignalSpy kept(downloads.get(), &RecitationDownloads::verseKept);
        ASSERT_EQ(downloads->add({kFolder, "chapter 112", allFiles()}), std::nullopt);
        // Leaving the scope after the first kept verse destroys the object with the rest of the
        // list normally still to do.
        ASSERT_TRUE(kept.wait(kWaitMs));
    }
    // Only finished names count here: a file that was partial at the stop may rightly be requested
    // again.
    const QStringList keptBefore = QDir(keptRoot.filePath(kFolder)).entryList({"*.mp3"}, QDir::Files);
    ASSERT_FALSE(keptBefore.isEmpty());
    const qsizetype requestsBefore = server->requestedPaths().size();

    auto restarted = makeDownloads();
    // Checked before the event loop runs, so the list has to be read back while the object is
    // built.
    EXPECT_FALSE(restarted->isEmpty());
    QSignalSpy finished(restarted.get(), &RecitationDownloads::finished);
    ASSERT_TRUE(finished.wait(kWaitMs));
    expectAllKept();
    // mid() skips the requests made before the restart, leaving those of the second object.
    for (const QString &path : server->requestedPaths().mid(requestsBefore))
        for (const QString &file : keptBefore)
            EXPECT_FALSE(path.contains(file)) << path.toStdString();
}

TEST_F(RecitationDownloadsTest, AListReadBackAtStartIsFetchedIntoAFolderNotMadeYet)
{
    // One line per download: folder, title and the file names joined by commas, separated by tabs.
    // Only the root exists at this point.
    write(keptRoot.filePath("downloads.queue"),
          (kFolder + "\tchapter 112\t" + fileName(1) + ',' + fileName(2) + '\n').toUtf8());
    auto downloads = makeDownloads();
    QSignalSpy finished(downloads.get(), &RecitationDownloads::finished);
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_EQ(contentOf(keptPath(1)), servedContent(1));
    EXPECT_EQ(contentOf(keptPath(2)), servedContent(2));
}

TEST_F(RecitationDownloadsTest, PauseStopsTransfersAndResumeCompletes)
{
    auto downloads = makeDownloads();
    QSignalSpy finished(downloads.get(), &RecitationDownloads::finished);
    ASSERT_EQ(downloads->add({kFolder, "chapter 112", allFiles()}), std::nullopt);
    downloads->pause();
    EXPECT_TRUE(downloads->isPaused());
    // Here the time limit is the expected result: no finish may be reported within 300 ms of
    // pausing.
    EXPECT_FALSE(finished.wait(300));
    downloads->resume();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(kWaitMs));
    expectAllKept();
}

TEST_F(RecitationDownloadsTest, CancelRemovesPartialFilesAndKeepsKeptOnes)
{
    write(keptPath(1), servedContent(1));
    auto downloads = makeDownloads("stall/");
    ASSERT_EQ(downloads->add({kFolder, "chapter 112", allFiles()}), std::nullopt);
    // Verse 1 is the first entry, so a second one means a stalled transfer has created its partial
    // file and cancel() has something to remove.
    ASSERT_TRUE(QTest::qWaitFor([&] { return keptFolderEntries().size() > 1; }, kWaitMs));
    downloads->cancel();
    EXPECT_TRUE(downloads->isEmpty());
    EXPECT_EQ(keptFolderEntries(), QStringList {fileName(1)});
    EXPECT_FALSE(QFile::exists(keptRoot.filePath("downloads.queue")));
}

TEST_F(RecitationDownloadsTest, TheFetcherPlaysAKeptVerseBeforeTheCacheAndTheNetwork)
{
    write(keptPath(3), servedContent(3));
    QTemporaryDir cache;
    VerseFetcher::Settings settings;
    settings.caFile = server->caFile();
    settings.cacheFolder = cache.filePath("verses");
    settings.keptRoot = keptRoot.path();
    VerseFetcher fetcher(settings);
    // Any server: the kept file is found by reciter folder and file name.
    const auto transfer = fetcher.open(server->url("elsewhere/data/" + kFolder + '/' + fileName(3)), 1);
    // No event loop has run since open(), so a kept verse has to be complete as soon as it is
    // returned.
    EXPECT_TRUE(transfer->isComplete());
    EXPECT_EQ(transfer->content(), servedContent(3));
    EXPECT_TRUE(server->requestedPaths().isEmpty());
}

TEST(Mp3Frames, WholeFilesPassAndCutOrForeignOnesFail)
{
    QTemporaryDir folder;
    writeToneMp3(folder.filePath("tone.mp3"), 440, 0.5);
    const QByteArray whole = contentOf(folder.filePath("tone.mp3"));
    // An ID3v1 tag is 128 bytes long and starts with "TAG": 3 + 125.
    const QByteArray id3v1 = "TAG" + QByteArray(125, ' ');
    // The tag and the junk both follow whole audio, yet only the tag is accepted. An empty file
    // counts as not whole.
    const struct {
        const char *name;
        QByteArray content;
        bool expected;
    } cases[] = {
        {"whole", whole, true},
        {"with a closing ID3v1 tag", whole + id3v1, true},
        {"cut short", whole.left(whole.size() - 100), false},
        {"cut to its half", whole.left(whole.size() / 2), false},
        {"with junk after", whole + "junk", false},
        {"empty", {}, false},
        {"a web page", "<!DOCTYPE html><html></html>", false},
    };
    for (const auto &test : cases)
        EXPECT_EQ(isWholeMp3(test.content), test.expected) << test.name;
}

} // namespace
} // namespace lumara
