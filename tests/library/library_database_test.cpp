#include "reader/library/library_database.h"

#include "support/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumara {
namespace {

Bookmark verseBookmark(const QString &name, int chapter, int verse, int page, const QString &reading = "hafs")
{
    Bookmark bookmark;
    // An empty name stays a null QString, as a bookmark made without one has.
    if (!name.isEmpty())
        bookmark.name = name;
    bookmark.chapter = chapter;
    bookmark.verse = verse;
    bookmark.page = page;
    bookmark.reading = reading;
    return bookmark;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(LibraryDatabase, BookmarksPlaceAndHistorySurviveARestart)
{
    QTemporaryDir home;
    const QString path = home.filePath("lumara/library.sqlite");
    qint64 renamed = 0;
    {
        LibraryDatabase database(path);
        ASSERT_TRUE(database.isOpen());
        EXPECT_FALSE(database.failure());
        ASSERT_TRUE(database.addBookmark(verseBookmark("الكرسي", 2, 255, 42)));
        const std::optional<qint64> id = database.addBookmark(verseBookmark("", 0, 0, 301, "warsh"));
        ASSERT_TRUE(id);
        renamed = *id;
        ASSERT_TRUE(database.addBookmark(verseBookmark("gone", 18, 1, 293)));
        EXPECT_TRUE(database.renameBookmark(renamed, "صفحة"));
        EXPECT_TRUE(database.removeBookmark(database.bookmarks().last().id));
        EXPECT_TRUE(database.setReadingPlace(verseBookmark("", 3, 7, 50)));
        EXPECT_TRUE(database.setReadingPlace(verseBookmark("", 4, 1, 77)));
        EXPECT_TRUE(database.saveHistory({{"hafs", 1}, {"hafs", 293}, {"warsh", 50}}, 1));
        // The journal is a write-ahead log beside the file.
        EXPECT_TRUE(QFile::exists(path + "-wal"));
    }
    LibraryDatabase database(path);
    ASSERT_TRUE(database.isOpen());
    const QList<Bookmark> bookmarks = database.bookmarks();
    ASSERT_EQ(bookmarks.size(), 2);
    EXPECT_EQ(bookmarks[0].name, "الكرسي");
    EXPECT_EQ(bookmarks[0].chapter, 2);
    EXPECT_EQ(bookmarks[0].verse, 255);
    EXPECT_EQ(bookmarks[0].page, 42);
    EXPECT_EQ(bookmarks[0].reading, "hafs");
    EXPECT_TRUE(bookmarks[0].created.isValid());
    EXPECT_EQ(bookmarks[1].id, renamed);
    EXPECT_EQ(bookmarks[1].name, "صفحة");
    EXPECT_EQ(bookmarks[1].verse, 0);
    EXPECT_EQ(bookmarks[1].reading, "warsh");
    ASSERT_TRUE(database.readingPlace());
    EXPECT_EQ(database.readingPlace()->chapter, 4);
    EXPECT_EQ(database.readingPlace()->page, 77);
    EXPECT_EQ(database.history(), (QList<HistoryPlace> {{"hafs", 1}, {"hafs", 293}, {"warsh", 50}}));
    EXPECT_EQ(database.historyPosition(), 1);
}

TEST(LibraryDatabase, AWriteKilledHalfWayLosesAtMostThatWrite)
{
    QTemporaryDir home;
    const QString path = home.filePath("library.sqlite");
    QProcess writer;
    writer.start(LUMARA_LIBRARY_WRITER, {path});
    ASSERT_TRUE(writer.waitForStarted());
    int committed = 0;
    while (committed < 200 && writer.waitForReadyRead(10000)) {
        while (writer.canReadLine())
            committed = writer.readLine().trimmed().toInt();
    }
    ASSERT_GE(committed, 200) << writer.readAllStandardError().toStdString();
    ::kill(pid_t(writer.processId()), SIGKILL);
    ASSERT_TRUE(writer.waitForFinished());
    // Lines the writer printed before it was killed but that were not read yet.
    while (writer.canReadLine())
        committed = writer.readLine().trimmed().toInt();

    LibraryDatabase database(path);
    ASSERT_TRUE(database.isOpen());
    EXPECT_FALSE(database.failure());
    const QList<Bookmark> bookmarks = database.bookmarks();
    ASSERT_GE(bookmarks.size(), committed);
    ASSERT_LE(bookmarks.size(), committed + 1);
    for (qsizetype i = 0; i < bookmarks.size(); ++i)
        ASSERT_EQ(bookmarks[i].name, QString::number(i + 1));
}

TEST(LibraryDatabase, ADamagedFileIsMovedAsideNamedAndReplaced)
{
    QTemporaryDir home;
    // Not a database at all; a database whose pages are garbage.
    const QByteArray damaged = QByteArray("SQLite format 3").append('\0').append(QByteArray(8192, '\x5a'));
    int folder = 0;
    for (const QByteArray &bytes : {QByteArray(4096, 'x'), damaged}) {
        const QString path = home.filePath(QStringLiteral("%1/library.sqlite").arg(++folder));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        LibraryDatabase database(path);
        ASSERT_TRUE(database.failure());
        const LibraryFailure failure = *database.failure();
        ASSERT_FALSE(failure.movedAside.isEmpty());
        EXPECT_EQ(fileBytes(failure.movedAside), bytes);
        EXPECT_TRUE(failure.sentence.contains(QFileInfo(failure.movedAside).fileName()))
            << failure.sentence.toStdString();
        EXPECT_TRUE(failure.details.contains(path)) << failure.details.toStdString();
        // Said once.
        EXPECT_TRUE(database.takeUnsaidFailure());
        EXPECT_FALSE(database.takeUnsaidFailure());
        // A new library stands in its place.
        ASSERT_TRUE(database.isOpen());
        EXPECT_TRUE(database.addBookmark(verseBookmark("", 1, 1, 1)));
        EXPECT_EQ(database.bookmarks().size(), 1);
    }
}

TEST(LibraryDatabase, AFileOfANewerVersionIsLeftAlone)
{
    QTemporaryDir home;
    const QString path = home.filePath("library.sqlite");
    {
        LibraryDatabase database(path);
        ASSERT_TRUE(database.addBookmark(verseBookmark("", 1, 1, 1)));
    }
    {
        LibraryDatabase database(path);
        ASSERT_TRUE(database.isOpen());
    }
    // Made by a later program: this one must not touch it.
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "raw");
        raw.setDatabaseName(path);
        ASSERT_TRUE(raw.open());
        QSqlQuery(raw).exec("PRAGMA user_version = 99");
        raw.close();
    }
    QSqlDatabase::removeDatabase("raw");
    LibraryDatabase database(path);
    EXPECT_FALSE(database.isOpen());
    ASSERT_TRUE(database.failure());
    EXPECT_TRUE(database.failure()->movedAside.isEmpty());
    EXPECT_TRUE(database.failure()->details.contains("99")) << database.failure()->details.toStdString();
    EXPECT_TRUE(QFile::exists(path));
}

// A folder the program may not write in: the library cannot be made, the reader goes on
// without bookmarks, and nothing is written. (Root may write anywhere chmod forbids; then a
// folder under /proc, which no one may create, stands in.)
TEST(LibraryDatabase, AnUnwritableFolderLeavesTheReaderWithoutBookmarks)
{
    QTemporaryDir home;
    const QString folder = home.filePath("lumara");
    ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    const bool chmodHolds = ::access(QFile::encodeName(folder).constData(), W_OK) != 0;
    const QString path = chmodHolds ? folder + "/library.sqlite" : QStringLiteral("/proc/self/lumara/library.sqlite");

    LibraryDatabase database(path);
    EXPECT_FALSE(database.isOpen());
    ASSERT_TRUE(database.failure());
    EXPECT_TRUE(database.failure()->sentence.contains("بلا علامات")) << database.failure()->sentence.toStdString();
    EXPECT_TRUE(database.failure()->movedAside.isEmpty());
    EXPECT_FALSE(database.addBookmark(verseBookmark("", 1, 1, 1)));
    EXPECT_FALSE(database.setReadingPlace(verseBookmark("", 1, 1, 1)));
    EXPECT_TRUE(database.bookmarks().isEmpty());
    EXPECT_FALSE(database.readingPlace());
    EXPECT_TRUE(QDir(folder).isEmpty());
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

// A disk that fills up while the reader writes (the files may grow no further: a limit on the
// size of the files this process writes stands in for the full disk): the write that does not
// fit fails and is said once, the bookmarks written before stay readable, and the file is
// neither moved aside nor overwritten: opened again with room, it holds them all.
TEST(LibraryDatabase, AFullDiskLosesTheWriteThatDidNotFitAndNothingElse)
{
    QTemporaryDir home;
    const QString path = home.filePath("lumara/library.sqlite");
    const QString longName = QString(2000, QChar(u'ب'));
    int written = 0;
    {
        LibraryDatabase database(path);
        ASSERT_TRUE(database.isOpen());
        ASSERT_TRUE(database.addBookmark(verseBookmark("الكرسي", 2, 255, 42)));
        ++written;

        rlimit before {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = before;
        full.rlim_cur = 256 * 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
        bool failed = false;
        for (int i = 0; i < 1000 && !failed; ++i) {
            if (database.addBookmark(verseBookmark(longName, 2, 1 + i % 286, 2)))
                ++written;
            else
                failed = true;
        }
        const std::optional<LibraryFailure> said = database.takeUnsaidFailure();
        // Said once: the next failing write has nothing new to say.
        const bool again = database.addBookmark(verseBookmark(longName, 3, 1, 50)).has_value();
        const std::optional<LibraryFailure> saidAgain = database.takeUnsaidFailure();
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previousHandler);

        ASSERT_TRUE(failed);
        EXPECT_FALSE(again);
        ASSERT_TRUE(said);
        EXPECT_TRUE(said->sentence.contains("لم يُحفظ")) << said->sentence.toStdString();
        EXPECT_TRUE(said->details.contains(path)) << said->details.toStdString();
        EXPECT_FALSE(saidAgain);
        EXPECT_EQ(database.bookmarks().size(), written);
    }
    EXPECT_EQ(QDir(home.filePath("lumara")).entryList({"*damaged*"}, QDir::Files), QStringList());
    LibraryDatabase reopened(path);
    ASSERT_TRUE(reopened.isOpen());
    EXPECT_FALSE(reopened.failure());
    EXPECT_EQ(reopened.bookmarks().size(), written);
    EXPECT_TRUE(reopened.addBookmark(verseBookmark("بعد", 18, 10, 294)));
}

} // namespace
} // namespace lumara
