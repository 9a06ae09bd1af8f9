/*
 * Runs the preferences store against a temporary file, covering values that survive a reopen,
 * damaged content, failed writes, links, oversized files and paths that hold no regular file. The
 * fixture points LUMARA_PREFERENCES at that file and drops the shared store, so that the next
 * opening starts from the disk. Tests drive the store's tasks with waitFor and then read the file
 * directly. The parameterised tests at the end repeat three scenarios for four kinds of unusable
 * path.
 */
#include "reader/platform/preferences_store.h"
#include "reader/platform/reader_error.h"
#include "support/qstring_printer.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

using namespace lumara;

namespace {

// A FIFO with a writer waiting on another thread: whatever opens it for reading gets a line of
// preferences and the end of the file, so a read that would block shows as a failed check, not
// as a test that never ends.
class FifoWithWriter {
public:
    // When mkfifo fails no thread is started, and made() reports that. The thread gets its own
    // copy of the path and so does not touch the object.
    explicit FifoWithWriter(const QString &path) : _path(QFile::encodeName(path))
    {
        if (::mkfifo(_path.constData(), 0600) != 0)
            return;
        _writer = std::thread([path = _path] {
            // A reader that goes before the line is written must not end the test process.
            sigset_t pipe;
            // The mask applies to this thread alone. With SIGPIPE blocked, a write without a
            // reader returns an error, which is discarded below, instead of ending the process.
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
            // Blocks until somebody opens the FIFO for reading; the destructor does so if nobody
            // else has.
            const int fd = ::open(path.constData(), O_WRONLY);
            if (fd < 0)
                return;
            // The array has 18 bytes with its terminating null; 17 are written, so the reader sees
            // plain INI text.
            const char text[] = "[General]\npage=7\n";
            (void)!::write(fd, text, sizeof text - 1);
            ::close(fd);
        });
    }
    // Opening for reading without blocking succeeds even with no writer there, and lets a waiting
    // writer go on. The descriptor stays open until the join, so the writer has a reader while it
    // writes. The FIFO must still be at its path, or the join could wait for ever.
    ~FifoWithWriter()
    {
        if (!_writer.joinable())
            return;
        const int reader = ::open(_path.constData(), O_RDONLY | O_NONBLOCK); // releases a waiting writer
        _writer.join();
        if (reader >= 0)
            ::close(reader);
    }
    bool made() const { return _writer.joinable(); }

private:
    QByteArray _path;
    std::thread _writer;
};

// Bytes that QSettings cannot read as INI.
const QByteArray kNotIni("\x00\xff[\x01\n=\x80", 7);

// The values double as indexes into the names in nameOf, so both must keep the same order.
enum class Unusable { fifo, folder, device, unreadable };

struct PreferencesStoreTest : ::testing::Test {
    QTemporaryDir dir;
    // The config folder is not created here, so a test that writes nothing first also covers a
    // missing folder.
    QString file = dir.filePath("config/lumara.conf");
    // Read when the fixture is constructed, before SetUp replaces the variable.
    QByteArray mainPreferences = qgetenv("LUMARA_PREFERENCES");

    // The variable is set before the store is dropped, so that no store opened from here on can
    // use the earlier path.
    void SetUp() override
    {
        qputenv("LUMARA_PREFERENCES", file.toUtf8());
        PreferencesStore::resetShared();
    }
    // Dropping the store waits for its pending writes, which must land before the temporary folder
    // is removed with the fixture.
    void TearDown() override
    {
        PreferencesStore::resetShared();
        qputenv("LUMARA_PREFERENCES", mainPreferences);
    }

    void write(const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    // A file of preferences large enough (though allowed) that each write of it takes a while.
    void writeLarge()
    {
        // A line with a one-digit key takes 66 bytes: 3 for "key", the digit, "=", 60 for the
        // value and the line end. Nearly 3000 lines are needed to reach 204800 bytes.
        QByteArray large = "[General]\n";
        for (int i = 0; large.size() < 200 * 1024; ++i)
            large += "key" + QByteArray::number(i) + "=" + QByteArray(60, 'v') + "\n";
        write(large);
    }

    // A file that cannot be opened reads as empty, so a check for expected text fails in the
    // ordinary way.
    QByteArray content() const
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // Puts the unusable thing at the preferences path; false when this system does not allow it.
    bool place(Unusable kind)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        switch (kind) {
            case Unusable::fifo:
                // The fixture keeps the FIFO, because its writer has to stay available until the
                // test is done with the path.
                fifo = std::make_unique<FifoWithWriter>(file);
                return fifo->made();
            case Unusable::folder:
                // Makes a folder at the very path where the file is expected.
                return QDir().mkpath(file);
            case Unusable::device:
                // Making a device node normally takes privileges; without them this is false and
                // the test is skipped.
                return ::mknod(QFile::encodeName(file).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
            case Unusable::unreadable:
                write("[General]\npage=3\n");
                QFile(file).setPermissions({});
                return !QFile(file).open(QIODevice::ReadOnly); // the superuser reads it anyway
        }
        return false;
    }

    // Declared after dir and therefore destroyed before it: the destructor has to open the FIFO
    // while the temporary folder still exists.
    std::unique_ptr<FifoWithWriter> fifo;
};

TEST_F(PreferencesStoreTest, PageSurvivesAReopen)
{
    auto store = lumara::testing::waitFor(PreferencesStore::open());
    EXPECT_EQ(store->intValue("page"), std::nullopt);
    lumara::testing::waitFor(store->setInt("page", 603));
    // Opening again without a reset yields the same store.
    EXPECT_EQ(lumara::testing::waitFor(PreferencesStore::open()), store) << "opened once per process";

    PreferencesStore::resetShared();
    auto reopened = lumara::testing::waitFor(PreferencesStore::open());
    // A different object, so the 603 below has come from the file and not from the first store's
    // memory.
    EXPECT_NE(reopened, store);
    EXPECT_EQ(reopened->intValue("page"), 603);
}

TEST_F(PreferencesStoreTest, TextSurvivesAReopenBesideThePage)
{
    auto store = lumara::testing::waitFor(PreferencesStore::open());
    lumara::testing::waitFor(store->setInt("page", 7));
    // The slash in the key puts the value in a group of its own, and the text ends in "=", the INI
    // separator; both have to survive the round trip.
    lumara::testing::waitFor(store->setText("window/geometry", "AdnQywADAAA="));
    PreferencesStore::resetShared();
    auto reopened = lumara::testing::waitFor(PreferencesStore::open());
    EXPECT_EQ(reopened->textValue("window/geometry"), QStringLiteral("AdnQywADAAA="));
    EXPECT_EQ(reopened->intValue("page"), 7);
}

TEST_F(PreferencesStoreTest, NonIntegerValueIsAFormatError)
{
    QDir().mkpath(dir.filePath("config"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // In an INI file a backslash stands for the slash of a key, so this line is read back as
    // audio/base.
    out.write("[General]\npage=twelve\naudio\\base=https://mirror.example/\n");
    out.close();
    auto store = lumara::testing::waitFor(PreferencesStore::open());
    // Opening succeeds and the error comes when the value is asked for, which leaves the other
    // keys readable.
    EXPECT_THROW(store->intValue("page"), FormatError);
    EXPECT_EQ(store->textValue("audio/base"), "https://mirror.example/");
}

TEST_F(PreferencesStoreTest, ContentNotInIniFormHoldsNoValuesAndIsReplacedByAWrite)
{
    for (const bool beforeOpening : {true, false}) {
        SCOPED_TRACE(beforeOpening ? "there at the opening" : "written over the file after the opening");
        PreferencesStore::resetShared();
        write(beforeOpening ? kNotIni : QByteArray("[General]\npage=3\n"));
        auto store = lumara::testing::waitFor(PreferencesStore::open());
        if (!beforeOpening)
            write(kNotIni);
        EXPECT_NO_THROW(lumara::testing::waitFor(store->setInt("page", 12)));
        EXPECT_TRUE(content().contains("page=12")) << content().toStdString();

        PreferencesStore::resetShared();
        // Reading through a new store shows that the replacement is valid INI as a whole, beyond
        // containing the right line.
        EXPECT_EQ(lumara::testing::waitFor(PreferencesStore::open())->intValue("page"), 12);
    }
}

TEST_F(PreferencesStoreTest, AWriteThatFailsSaysSo)
{
    for (const bool junk : {false, true}) {
        SCOPED_TRACE(junk ? "content not in INI form" : "INI content");
        PreferencesStore::resetShared();
        QDir(dir.filePath("config")).removeRecursively();
        // The previous round leaves a plain file named config. It has to go, or write() could not
        // create the folder again.
        QFile::remove(dir.filePath("config"));
        write(junk ? kNotIni : QByteArray("[General]\npage=3\n"));
        // Opened while the folder is still intact, so that the failure belongs to the write and
        // not to the opening.
        auto store = lumara::testing::waitFor(PreferencesStore::open());
        // The folder becomes a file: no file can be written inside it.
        ASSERT_TRUE(QDir(dir.filePath("config")).removeRecursively());
        QFile blocker(dir.filePath("config"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        try {
            lumara::testing::waitFor(store->setInt("page", 12));
            ADD_FAILURE() << "the write was said to have worked";
        } catch (const PreferencesError &e) {
            EXPECT_EQ(e.kind(), PreferencesError::Kind::notSaved);
            EXPECT_TRUE(e.message().startsWith("cannot write preferences file " + file + ": ")) << e.what();
            EXPECT_TRUE(e.message().contains("Not a directory")) << e.what(); // the system's reason
        }
    }
}

// A full disk, simulated with the process's file size limit: every write fails. The failure is
// its own (not a missing asset) and says which file and why.
TEST_F(PreferencesStoreTest, AWriteOnAFullDiskSaysWhichFileAndWhy)
{
    write("[General]\npage=3\n");
    auto store = lumara::testing::waitFor(PreferencesStore::open());
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that the
    // store can report.
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved;
    // Just the soft limit is lowered, since an unprivileged process could not raise the hard one
    // again. At zero no file can grow by even one byte.
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    std::optional<PreferencesError> failure;
    // Nothing may leave this block early, because the limit has to be restored before the test
    // writes anything itself. Another type of exception leaves failure empty, which the assertion
    // below reports.
    try {
        lumara::testing::waitFor(store->setInt("page", 12));
    } catch (const PreferencesError &e) {
        failure = e;
    } catch (...) {
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    ASSERT_TRUE(failure) << "not failed with its own cause";
    EXPECT_EQ(failure->kind(), PreferencesError::Kind::notSaved);
    EXPECT_TRUE(failure->message().contains(file)) << failure->what();
    EXPECT_TRUE(failure->message().contains("File too large")) << failure->what();
    // The failed write must leave the old content whole, so the file may not be emptied before the
    // new content is known to fit.
    EXPECT_EQ(content(), "[General]\npage=3\n");
}

// A link to our own file (a dotfile manager's) is written through; a link to anything else is
// never overwritten, and that is said once.
TEST_F(PreferencesStoreTest, ALinkIsWrittenThroughOnlyToAPreferencesFile)
{
    struct Case {
        const char *name;
        QByteArray target; // empty: the link leads nowhere
        bool writtenThrough;
    };
    const Case cases[] = {
        {"to a preferences file", "[General]\npage=3\n\n[view]\nfit=width\n", true},
        {"to an empty file", QByteArray("", 0), true},
        {"to a shell script", "#!/bin/sh\nexport PAGE=3\nif [ -f x ]; then rm x; fi\n", false},
        {"to a text", "Dear reader,\nthese are my notes.\n", false},
        {"to nothing", QByteArray(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The reset also makes a failure news again: the last three cases follow one another
        // without a successful save, and the first save of each is expected to throw.
        PreferencesStore::resetShared();
        QDir(dir.filePath("config")).removeRecursively();
        QDir().mkpath(dir.filePath("config"));
        const QString target = dir.filePath("config/elsewhere");
        QFile::remove(target);
        // Null and empty differ here. QByteArray("", 0) is empty but not null, so its file is
        // created; QByteArray() is null, so the link is left without a target.
        if (!c.target.isNull()) {
            QFile out(target);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.target);
        }
        ASSERT_TRUE(QFile::link(target, file));

        if (c.writtenThrough) {
            EXPECT_NO_THROW(lumara::testing::waitFor(PreferencesStore::saveInt("page", 12)));
        } else {
            EXPECT_THROW(lumara::testing::waitFor(PreferencesStore::saveInt("page", 12)), PreferencesError);
            // The second save fails for the same reason as the first, but its task completes
            // without an exception, so the user is not told at each page turn.
            EXPECT_NO_THROW(lumara::testing::waitFor(PreferencesStore::saveInt("page", 13))) << "said twice";
        }
        // Replacing the path with a new file would also store the value, but it would cut the link
        // to the real file.
        EXPECT_TRUE(QFileInfo(file).isSymLink());
        QFile in(target);
        const QByteArray after = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        if (c.writtenThrough) {
            EXPECT_TRUE(after.contains("page=12")) << after.toStdString();
            // Settings already in the target are kept; in the empty file there were none to keep.
            EXPECT_EQ(after.contains("fit=width"), c.target.contains("fit=width")) << after.toStdString();
        } else {
            EXPECT_EQ(after, c.target);
            // A link that leads nowhere must not cause its target to be created.
            EXPECT_EQ(QFileInfo::exists(target), !c.target.isNull());
        }
    }
}

// Saving never waits for the disk on the calling (UI) thread: a save is still under way when
// the call returns, and done when its task completes.
TEST_F(PreferencesStoreTest, SavingDoesNotWaitForTheDiskOnTheCallingThread)
{
    writeLarge();
    auto store = lumara::testing::waitFor(PreferencesStore::open());
    std::vector<QCoro::Task<>> saves;
    // Counts the saves already finished when the call returned. One unfinished save out of 20 is
    // enough to pass, so a fast disk that completes some of them early does no harm.
    int readyAtOnce = 0;
    for (int page = 1; page <= 20; ++page) {
        saves.push_back(store->setInt("page", page));
        readyAtOnce += saves.back().isReady() ? 1 : 0;
    }
    EXPECT_LT(readyAtOnce, 20);
    for (auto &save : saves)
        lumara::testing::waitFor(std::move(save));
    // The saves were made in the order 1 to 20, so the last must win whatever the timing on disk.
    EXPECT_TRUE(content().contains("page=20"));
}

// The store is forgotten (as at the end of a test, before its temporary folder goes) only once
// the writes already made are on disk: none of them lands later, in a folder that is gone.
TEST_F(PreferencesStoreTest, ForgettingTheStoreWaitsForTheWritesAlreadyMade)
{
    writeLarge();
    std::vector<QCoro::Task<>> saves;
    for (int page = 1; page <= 20; ++page)
        saves.push_back(PreferencesStore::saveInt("page", page));
    // No task has been awaited so far and no event loop runs in between, so the waiting has to
    // happen inside this call.
    PreferencesStore::resetShared();
    EXPECT_TRUE(content().contains("\npage=20\n")) << "a write was still to come";

    ASSERT_TRUE(QDir(dir.filePath("config")).removeRecursively());
    // The tasks are finished after the folder has gone: they must complete without an error and
    // without writing again.
    for (auto &save : saves)
        EXPECT_NO_THROW(lumara::testing::waitFor(std::move(save)));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("config"))) << "written after the folder went";
}

// A file far larger than preferences ever are is moved aside whole, once, and said; the store
// starts empty and writes a fresh file.
TEST_F(PreferencesStoreTest, AFileFarTooLargeIsMovedAsideAndSaid)
{
    QByteArray huge = "[General]\npage=9\n";
    // The first two lines take 17 bytes, so the file exceeds the limit by exactly that much.
    huge += QByteArray(PreferencesStore::kMostBytes, '#');
    write(huge);
    auto store = lumara::testing::waitFor(PreferencesStore::open());
    // The page=9 in the large file is not used, although it stands at the beginning.
    EXPECT_EQ(store->intValue("page"), std::nullopt);
    const std::optional<PreferencesError> notice = store->takeOpeningNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->kind(), PreferencesError::Kind::setAside);
    EXPECT_TRUE(notice->message().contains(file + ".too-large")) << notice->what();
    EXPECT_FALSE(store->takeOpeningNotice()) << "told twice";
    QFile aside(file + ".too-large");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), huge);

    lumara::testing::waitFor(store->setInt("page", 4));
    // The whole content is compared, so nothing of the large file may find its way into the new
    // one.
    EXPECT_EQ(content(), "[General]\npage=4\n");
}

class PreferencesStoreUnusableFile : public PreferencesStoreTest, public ::testing::WithParamInterface<Unusable> { };

TEST_P(PreferencesStoreUnusableFile, IsRefusedAtOpenWithoutWaiting)
{
    // GTEST_SKIP returns from the test body, so nothing below runs without the unusable path in
    // place.
    if (!place(GetParam()))
        GTEST_SKIP() << "this system does not allow it here";
    // For the FIFO the type has to be checked before any read: a store that read it would get
    // page=7 from the writer and open, which counts as a failure here.
    try {
        lumara::testing::waitFor(PreferencesStore::open());
        ADD_FAILURE() << "opened";
    } catch (const AssetError &e) {
        // An unreadable file is still a regular one, so its message names the reading and not the
        // kind of file.
        const QString expected = GetParam() == Unusable::unreadable
            ? "cannot read preferences file " + file
            : "preferences file " + file + " is not a regular file";
        EXPECT_EQ(e.message(), expected);
    }
}

TEST_P(PreferencesStoreUnusableFile, IsNeverWrittenWhenItAppearsAfterTheOpening)
{
    auto store = lumara::testing::waitFor(PreferencesStore::open());
    lumara::testing::waitFor(store->setInt("page", 2));
    // The store has opened and written a good file by now, so its check at the opening cannot
    // help; the next write has to look at the path again.
    ASSERT_TRUE(QFile::remove(file));
    if (!place(GetParam()))
        GTEST_SKIP() << "this system does not allow it here";
    const QFileInfo before(file);
    EXPECT_THROW(lumara::testing::waitFor(store->setInt("page", 5)), AssetError);
    const QFileInfo after(file);
    // A store that replaced the FIFO, folder or device with a fresh file would change these
    // answers.
    EXPECT_EQ(after.isFile(), before.isFile());
    EXPECT_EQ(after.isDir(), before.isDir());
}

TEST_P(PreferencesStoreUnusableFile, SavingFailsOnceUntilASaveWorks)
{
    if (!place(GetParam()))
        GTEST_SKIP() << "this system does not allow it here";
    EXPECT_THROW(lumara::testing::waitFor(PreferencesStore::saveInt("page", 1)), AssetError);
    EXPECT_NO_THROW(lumara::testing::waitFor(PreferencesStore::saveInt("page", 2))) << "said a second time";
    EXPECT_NO_THROW(lumara::testing::waitFor(PreferencesStore::saveInt("page", 3))) << "said a third time";

    // The FIFO's destructor opens it by its path to release the writer, so this has to come before
    // the removal.
    fifo.reset();
    // QFile::remove handles the FIFO, the device and the unreadable file; it fails on a folder,
    // which the second half removes.
    ASSERT_TRUE(QFile::remove(file) || QDir(file).removeRecursively());
    // A save that works also ends the silence about failures, which the last check relies on.
    lumara::testing::waitFor(PreferencesStore::saveInt("page", 4));
    EXPECT_EQ(lumara::testing::waitFor(PreferencesStore::open())->intValue("page"), 4);

    // The failure after a save that worked is news again.
    ASSERT_TRUE(QFile::remove(file));
    // Asserted and not skipped: the same kind could be placed at the start of this test.
    ASSERT_TRUE(place(GetParam()));
    EXPECT_THROW(lumara::testing::waitFor(PreferencesStore::saveInt("page", 5)), AssetError);
}

// Gives the test instances readable endings, such as /Fifo in place of /0. GoogleTest requires
// them to be unique and made of letters, digits and underscores.
std::string nameOf(const ::testing::TestParamInfo<Unusable> &info)
{
    const char *const names[] = {"Fifo", "Folder", "Device", "Unreadable"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Kinds, PreferencesStoreUnusableFile,
                         ::testing::Values(Unusable::fifo, Unusable::folder, Unusable::device, Unusable::unreadable),
                         nameOf);

} // namespace
