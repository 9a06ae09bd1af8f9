#include "reader/platform/audio/verse_cache.h"
#include "support/qstring_printer.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumara {
namespace {

const QUrl kA("https://example.org/a.mp3");
const QUrl kB("https://example.org/b.mp3");
const QUrl kC("https://example.org/c.mp3");

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The one file of a folder that holds one verse.
QString onlyVerseFile(const QString &folder)
{
    const QStringList names = QDir(folder).entryList({"*.verse"}, QDir::Files | QDir::System);
    return names.size() == 1 ? QDir(folder).filePath(names.front()) : QString();
}

template<typename T>
bool finishedWithin(const QFuture<T> &future, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!future.isFinished() && !deadline.hasExpired())
        QThread::msleep(5);
    return future.isFinished();
}

void setModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

TEST(VerseCache, KeepsTheMostRecentlyUsedFilesWithinItsLimit)
{
    QTemporaryDir folder;
    const QByteArray content(1000, 'x');
    VerseCache cache(folder.path(), 2500); // two verses and their headers
    cache.waitUntilIndexed();              // the limit is kept from then on
    cache.store(kA, content);
    cache.store(kB, content);
    EXPECT_TRUE(cache.find(kA)); // a is now the most recently used
    cache.store(kC, content);
    EXPECT_TRUE(cache.find(kA));
    EXPECT_FALSE(cache.find(kB));
    EXPECT_TRUE(cache.find(kC));

    cache.setLimit(1500);
    EXPECT_EQ(filesIn(folder.path()).size(), 1);
    EXPECT_TRUE(cache.find(kC));
}

// The name the cache gives the address's file, learnt from a cache of its own.
QString fileNameFor(const QUrl &address)
{
    QTemporaryDir scratch;
    VerseCache cache(scratch.path(), VerseCache::kDefaultLimitBytes);
    cache.store(address, "x");
    return QFileInfo(onlyVerseFile(scratch.path())).fileName();
}

// At the next start the files' modification times (the time each was last used) tell which go
// first; the listing that learns them runs on a worker thread.
TEST(VerseCache, TheNextStartTrimsTheLeastRecentlyUsedFilesFirst)
{
    QTemporaryDir folder;
    {
        VerseCache cache(folder.path(), VerseCache::kDefaultLimitBytes);
        for (const QUrl &address : {kA, kB, kC})
            cache.store(address, QByteArray(1000, 'x'));
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    setModified(folder.filePath(fileNameFor(kB)), now.addSecs(-3 * 3600)); // used longest ago
    setModified(folder.filePath(fileNameFor(kC)), now.addSecs(-2 * 3600));
    setModified(folder.filePath(fileNameFor(kA)), now.addSecs(-1 * 3600));

    VerseCache restarted(folder.path(), 2500);
    restarted.waitUntilIndexed();
    EXPECT_FALSE(restarted.find(kB));
    EXPECT_TRUE(restarted.find(kC));
    EXPECT_TRUE(restarted.find(kA));
}

TEST(VerseCache, AddressesDifferingOnlyInCredentialsShareAFile)
{
    QTemporaryDir folder;
    VerseCache cache(folder.path(), VerseCache::kDefaultLimitBytes);
    cache.store(QUrl("https://reader:pw@example.org/a.mp3"), "abc");
    EXPECT_EQ(cache.find(QUrl("https://example.org/a.mp3")).value_or(""), "abc");
    // The file's name says nothing of the address or the credentials.
    for (const QString &name : filesIn(folder.path()))
        EXPECT_FALSE(name.contains("pw") || name.contains("example")) << name.toStdString();
}

// A full disk: each write stores part of what it was given and the next one fails. Simulated
// with the process's file size limit, under which a write stops at the limit.
TEST(VerseCache, AWriteCutShortLeavesTheCacheAsItWas)
{
    QTemporaryDir folder;
    VerseCache cache(folder.path(), VerseCache::kDefaultLimitBytes);
    const QByteArray before(1000, 'a');
    ASSERT_TRUE(cache.store(kA, before));

    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool stored = cache.store(kA, QByteArray(24449, 'b'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_FALSE(stored);
    EXPECT_EQ(cache.find(kA).value_or(""), before);
    EXPECT_EQ(filesIn(folder.path()).size(), 1) << filesIn(folder.path()).join(", ").toStdString();
}

// Whatever stands under a verse's name that is not a whole verse file is absent, at once.
TEST(VerseCache, WhatIsNotAWholeVerseFileIsAbsent)
{
    struct Case {
        const char *name;
        std::function<void(const QString &path)> spoil;
    };
    const Case cases[] = {
        {"cut to half",
         [](const QString &path) {
             QFile(path).resize(QFileInfo(path).size() / 2);
         }},
        {"cut by one byte",
         [](const QString &path) {
             QFile(path).resize(QFileInfo(path).size() - 1);
         }},
        {"emptied",
         [](const QString &path) {
             QFile(path).resize(0);
         }},
        {"a FIFO",
         [](const QString &path) {
             QFile::remove(path);
             ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
         }},
        {"a link to a verse file",
         [](const QString &path) {
             QFile::rename(path, path + ".elsewhere");
             QFile::link(path + ".elsewhere", path);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        VerseCache cache(folder.path(), VerseCache::kDefaultLimitBytes);
        ASSERT_TRUE(cache.store(kA, QByteArray(24449, 'v')));
        const QString path = onlyVerseFile(folder.path());
        ASSERT_FALSE(path.isEmpty());
        c.spoil(path);

        QFuture<std::optional<QByteArray>> found = QtConcurrent::run([&] { return cache.find(kA); });
        const bool answered = finishedWithin(found, 5000);
        if (!answered) {
            // A reader blocked on the FIFO: a writer that comes and goes releases it.
            const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
        EXPECT_TRUE(answered);
        EXPECT_FALSE(found.result().has_value());
        // Another verse is stored and found meanwhile.
        EXPECT_TRUE(cache.store(kB, "b"));
        EXPECT_EQ(cache.find(kB).value_or(""), "b");
    }
}

// The folder may hold other people's files, or be a link to a folder of theirs: only the
// cache's own temporary files, left by a crash an hour ago or more, are removed.
TEST(VerseCache, OnlyItsOwnLeftoversAreRemoved)
{
    const QString ownLeftover = QString(64, 'a') + ".verse.Ab12Cd";
    const QStringList foreign {"notes.txt", "photo.jpg.tmp", "b.verse.old", QString(64, 'b') + ".verse.Ab12Cd.bak"};
    struct Case {
        const char *name;
        bool linked;
        bool ownLeftoverRemoved;
    };
    for (const Case &c : {Case {"a folder of its own", false, true}, Case {"a link to another folder", true, false}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString target = root.filePath("target");
        QDir().mkpath(target);
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-2);
        for (const QString &name : foreign + QStringList {ownLeftover}) {
            QFile file(QDir(target).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("someone's");
            file.flush();
            file.setFileTime(old, QFileDevice::FileModificationTime);
        }
        QString folder = target;
        if (c.linked) {
            folder = root.filePath("verses");
            ASSERT_TRUE(QFile::link(target, folder));
        }
        VerseCache cache(folder, VerseCache::kDefaultLimitBytes);
        cache.waitUntilIndexed();
        const QStringList left = filesIn(target);
        for (const QString &name : foreign)
            EXPECT_TRUE(left.contains(name)) << name.toStdString();
        EXPECT_EQ(!left.contains(ownLeftover), c.ownLeftoverRemoved);
    }
}

} // namespace
} // namespace lumara
