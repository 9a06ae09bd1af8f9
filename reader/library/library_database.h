#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class QSqlQuery;

#include <functional>
#include <optional>

namespace lumara {

enum class BookmarkKind {
    bookmark,     // made and named by the user
    readingPlace, // the one place only the user moves; searches, jumps and recitation never do
};

// A kept place: a verse (chapter:verse) or, when verse is 0, a page, in its reading.
struct Bookmark {
    qint64 id = 0;
    BookmarkKind kind = BookmarkKind::bookmark;
    QString name;
    int chapter = 0;
    int verse = 0;
    int page = 0; // 1..604
    QString reading;
    QDateTime created;
};

// A place in the history of jumps.
struct HistoryPlace {
    QString reading;
    int page = 0; // 1..604

    bool operator==(const HistoryPlace &) const = default;
};

// Why the library cannot be used: a sentence for people (Arabic) and the technical details;
// movedAside names where a damaged file was put, when it was.
struct LibraryFailure {
    QString sentence;
    QString details;
    QString movedAside;
};

// The reader's library in SQLite (QSQLITE): bookmarks, the reading place and the history of
// jumps. The journal is a write-ahead log and every change is one transaction, so a process
// killed during a write loses at most that write. The schema carries its version (PRAGMA
// user_version); migrations bring an older file up to the current version.
//
// A file that is not a database, or a damaged one, is moved aside (never overwritten or
// deleted) and a new library is started in its place. A library that cannot be opened or
// written at all (read-only folder, disk full) leaves the reader without bookmarks: reads give
// nothing and writes do nothing. Either way failure() tells, and keeps telling, the first
// problem; the caller says it once.
class LibraryDatabase {
public:
    static constexpr int kSchemaVersion = 1;

    // Opens (or creates) the database at path.
    explicit LibraryDatabase(const QString &path);
    ~LibraryDatabase();
    LibraryDatabase(const LibraryDatabase &) = delete;
    LibraryDatabase &operator=(const LibraryDatabase &) = delete;

    // $XDG_DATA_HOME/lumara/library.sqlite (~/.local/share/lumara/library.sqlite).
    static QString defaultPath();

    bool isOpen() const { return _open; }
    const std::optional<LibraryFailure> &failure() const { return _failure; }
    // Takes the failure not yet said, so that it is said once.
    std::optional<LibraryFailure> takeUnsaidFailure();

    // The new bookmark's id, or nothing when it could not be written.
    std::optional<qint64> addBookmark(const Bookmark &bookmark);
    bool renameBookmark(qint64 id, const QString &name);
    bool removeBookmark(qint64 id);
    // Every bookmark of the kind bookmark, oldest first.
    QList<Bookmark> bookmarks() const;

    // The reading place, moved only by the user.
    bool setReadingPlace(const Bookmark &place);
    std::optional<Bookmark> readingPlace() const;

    // The history of jumps and the position in it (the current place), -1 when empty.
    QList<HistoryPlace> history() const;
    int historyPosition() const;
    // Replaces the history (at most kHistoryLength places) and its position in one write.
    bool saveHistory(const QList<HistoryPlace> &places, int position);
    static constexpr int kHistoryLength = 100;

private:
    void openAt(bool afterMovingAside);
    bool migrate();
    bool fail(const QString &sentence, const QString &details);
    // Runs the change in one transaction; a failure is kept as the library's failure.
    bool write(const std::function<bool(QSqlQuery &)> &change);

    QString _path;
    QString _connection;
    bool _open = false;
    bool _failureSaid = false;
    std::optional<LibraryFailure> _failure;
};

} // namespace lumara
