/*
 * Keeps bookmarks, the reading place and the jump history in one SQLite file, reached through a
 * named Qt connection. The constructor runs openAt(), which checks the file, moves a damaged one
 * aside and tries once more, then lets migrate() decide whether the library counts as open. Reads
 * return an empty or default answer unless it is open. Changes go through write(), which wraps
 * them in a transaction and rolls back on failure. Problems end up in one stored failure, where
 * the first one stays.
 */
#include "reader/library/library_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <atomic>

namespace lumara {

namespace {

// SQLite's result codes for a file that is not a database or a damaged one.
const QString kNotADatabase = QStringLiteral("26");
// Kept as text because QSqlError hands out native codes as strings. openAt() also uses this one
// for damage that the check reports as a result row.
const QString kCorrupt = QStringLiteral("11");

// Each version's statements, applied in order to bring the previous version up to it.
const QList<QStringList> kMigrations = {
    // 1: bookmarks (and the reading place), the history of jumps and the reader's state.
    {QStringLiteral("CREATE TABLE bookmarks (id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, name TEXT NOT NULL, "
                    "chapter INTEGER NOT NULL, verse INTEGER NOT NULL, page INTEGER NOT NULL, reading TEXT NOT NULL, "
                    "created TEXT NOT NULL)"),
     QStringLiteral(
         "CREATE TABLE history (position INTEGER PRIMARY KEY, reading TEXT NOT NULL, page INTEGER NOT NULL)"),
     QStringLiteral("CREATE TABLE state (key TEXT PRIMARY KEY, value INTEGER NOT NULL)")},
};

QString cannotOpenSentence()
{
    return QCoreApplication::translate("lumara::LibraryDatabase",
                                       "تعذّر فتح ملف العلامات، فالقارئ يعمل الآن بلا علامات ولا سجل تنقل.");
}

QString cannotWriteSentence()
{
    return QCoreApplication::translate("lumara::LibraryDatabase", "تعذّر حفظ العلامات: لم يُحفظ آخر تغيير.");
}

QString movedAsideSentence(const QString &movedAside)
{
    return QCoreApplication::translate("lumara::LibraryDatabase",
                                       "كان ملف العلامات تالفًا، فنُقل جانبًا باسم %1 وبدأ ملف جديد.")
        .arg(movedAside);
}

QString errorText(const QSqlError &error)
{
    return QStringLiteral("%1 (SQLite %2)").arg(error.text(), error.nativeErrorCode());
}

// Only these two codes let openAt() move a file aside; other errors, such as a locked or
// unreadable file, leave it where it is.
bool isDamage(const QSqlError &error)
{
    return error.nativeErrorCode() == kNotADatabase || error.nativeErrorCode() == kCorrupt;
}

// Reads columns by number, so the order must match kSelectBookmarks. A kind other than 1 is taken
// as an ordinary bookmark.
Bookmark bookmarkFrom(const QSqlQuery &query)
{
    Bookmark bookmark;
    bookmark.id = query.value(0).toLongLong();
    bookmark.kind = query.value(1).toInt() == 1 ? BookmarkKind::readingPlace : BookmarkKind::bookmark;
    bookmark.name = query.value(2).toString();
    bookmark.chapter = query.value(3).toInt();
    bookmark.verse = query.value(4).toInt();
    bookmark.page = query.value(5).toInt();
    bookmark.reading = query.value(6).toString();
    bookmark.created = QDateTime::fromString(query.value(7).toString(), Qt::ISODate);
    return bookmark;
}

// A text for a NOT NULL column: a null QString would be bound as NULL.
QString textOrEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// Shared by bookmarks(), which binds kind 0, and readingPlace(), which binds 1. New columns belong
// at the end, or the indexes in bookmarkFrom() must move with them.
const QString kSelectBookmarks =
    QStringLiteral("SELECT id, kind, name, chapter, verse, page, reading, created FROM bookmarks WHERE kind = ? "
                   "ORDER BY id");

} // namespace

LibraryDatabase::LibraryDatabase(const QString &path) : _path(path)
{
    // Qt looks connections up by name across the whole program, so each object needs its own: the
    // first gets lumara-library-1, the next lumara-library-2. The counter is atomic so that
    // objects made on different threads never share a name.
    static std::atomic<int> connections = 0;
    _connection = QStringLiteral("lumara-library-%1").arg(++connections);
    openAt(false);
}

LibraryDatabase::~LibraryDatabase()
{
    // The handle is a temporary that is gone by the end of this statement, as removeDatabase()
    // wants no handle still in use. Passing false keeps the lookup from opening the connection.
    QSqlDatabase::database(_connection, false).close();
    QSqlDatabase::removeDatabase(_connection);
}

QString LibraryDatabase::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("lumara/library.sqlite"));
}

// The flag is set only when there is a failure to hand out, so asking early does not use up the
// one chance: a write that fails later is still told. failure() keeps its value either way.
std::optional<LibraryFailure> LibraryDatabase::takeUnsaidFailure()
{
    if (_failureSaid || !_failure)
        return std::nullopt;
    _failureSaid = true;
    return _failure;
}

// Keeps an earlier failure, since later ones often follow from it. It returns false so that
// callers can record and give up in one statement.
bool LibraryDatabase::fail(const QString &sentence, const QString &details)
{
    if (!_failure)
        _failure = LibraryFailure {sentence, details, {}};
    return false;
}

// Runs at most twice: a damaged file is renamed and the method calls itself with true, which rules
// out another move. _open becomes true only through migrate(), so an early return leaves the
// library closed.
void LibraryDatabase::openAt(bool afterMovingAside)
{
    const QFileInfo file(_path);
    if (!QDir().mkpath(file.absolutePath())) {
        fail(cannotOpenSentence(), QStringLiteral("cannot create the folder %1").arg(file.absolutePath()));
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _connection);
    if (!db.isValid()) {
        fail(cannotOpenSentence(), QStringLiteral("Qt's SQLite driver (QSQLITE) is not installed"));
        return;
    }
    db.setDatabaseName(_path);
    QSqlError error;
    if (!db.open()) {
        error = db.lastError();
    } else {
        QSqlQuery query(db);
        // The check reads every page, so a damaged file is found now rather than at a write.
        for (const QString &pragma :
             {QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA synchronous = FULL"),
              QStringLiteral("PRAGMA quick_check")}) {
            if (!query.exec(pragma)) {
                error = query.lastError();
                break;
            }
            // A damaged file does not make quick_check fail as a statement: it returns rows
            // describing the damage, where a sound file gives the single row ok. The text is
            // turned into an error with kCorrupt so that isDamage() recognises it below.
            if (pragma.endsWith(QStringLiteral("quick_check")) && query.next()
                && query.value(0).toString() != QStringLiteral("ok")) {
                error = QSqlError(query.value(0).toString(), {}, QSqlError::StatementError, kCorrupt);
                break;
            }
        }
    }
    if (!error.isValid()) {
        _open = migrate();
        return;
    }
    // The query above is already out of scope; closing and then clearing db drops the last handle
    // before the name is removed. The name must be free because openAt(true) adds the connection
    // again.
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(_connection);
    if (!isDamage(error) || afterMovingAside) {
        fail(cannotOpenSentence(), QStringLiteral("%1: %2").arg(_path, errorText(error)));
        return;
    }
    // The damaged file and its journal go aside under one new name; nothing is deleted.
    const QString aside = QStringLiteral("%1.damaged-%2")
                              .arg(_path, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    // QFile::rename() does not replace an existing file, so a clash of names ends here as a
    // failure and the older damaged copy survives.
    if (!QFile::rename(_path, aside)) {
        fail(cannotOpenSentence(), QStringLiteral("%1: %2; it could not be moved aside").arg(_path, errorText(error)));
        return;
    }
    // SQLite finds these files by the database's name. Left behind, an old log would lie beside
    // the new database; renamed with the same suffix, it stays paired with the damaged one.
    for (const QString &journal : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(_path + journal))
            QFile::rename(_path + journal, aside + journal);
    }
    // Set directly because fail() cannot fill in movedAside, and before the second attempt so that
    // this message stays the one told. A library can therefore be open and still have a failure.
    _failure = LibraryFailure {movedAsideSentence(QFileInfo(aside).fileName()),
                               QStringLiteral("%1: %2; moved to %3").arg(_path, errorText(error), aside), aside};
    openAt(true);
}

// Returns whether the schema is now at kSchemaVersion. A new file reports user_version 0, so with
// kSchemaVersion 1 the loop runs once, applying kMigrations[0] and storing 1; a file already at 1
// skips the loop.
bool LibraryDatabase::migrate()
{
    QSqlDatabase db = QSqlDatabase::database(_connection, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return fail(cannotOpenSentence(), QStringLiteral("%1: %2").arg(_path, errorText(query.lastError())));
    const int version = query.value(0).toInt();
    // A newer file is refused unchanged rather than moved aside: it is not damaged, and its tables
    // may not fit these statements.
    if (version > kSchemaVersion)
        return fail(cannotOpenSentence(),
                    QStringLiteral("%1 has schema version %2, newer than this program's %3")
                        .arg(_path)
                        .arg(version)
                        .arg(kSchemaVersion));
    // One transaction for each version, so a failure at a later step keeps the versions already
    // reached. kMigrations needs an entry for every version up to kSchemaVersion, and an entry is
    // not run again on files that have passed it.
    for (int next = version + 1; next <= kSchemaVersion; ++next) {
        db.transaction();
        QStringList statements = kMigrations[next - 1];
        statements << QStringLiteral("PRAGMA user_version = %1").arg(next);
        for (const QString &statement : std::as_const(statements)) {
            if (!query.exec(statement)) {
                // Built before the rollback, while the query still holds this statement's error.
                const QString details = QStringLiteral("%1: migration to version %2: %3")
                                            .arg(_path)
                                            .arg(next)
                                            .arg(errorText(query.lastError()));
                db.rollback();
                return fail(cannotOpenSentence(), details);
            }
        }
        if (!db.commit())
            return fail(cannotOpenSentence(), QStringLiteral("%1: %2").arg(_path, errorText(db.lastError())));
    }
    return true;
}

// The change gets a query on the open transaction and returns false to have everything undone. It
// must not begin or commit a transaction itself. On a closed library it is not called, and no new
// failure is recorded.
bool LibraryDatabase::write(const std::function<bool(QSqlQuery &)> &change)
{
    if (!_open)
        return false;
    QSqlDatabase db = QSqlDatabase::database(_connection, false);
    QSqlQuery query(db);
    if (db.transaction() && change(query) && db.commit())
        return true;
    // Read before rollback(), which could replace it. When the query has no error, the begin or
    // the commit failed, and the connection holds the reason.
    const QSqlError error = query.lastError().isValid() ? query.lastError() : db.lastError();
    db.rollback();
    fail(cannotWriteSentence(), QStringLiteral("%1: %2").arg(_path, errorText(error)));
    return false;
}

std::optional<qint64> LibraryDatabase::addBookmark(const Bookmark &bookmark)
{
    qint64 id = 0;
    const bool written = write([&](QSqlQuery &query) {
        query.prepare(QStringLiteral("INSERT INTO bookmarks (kind, name, chapter, verse, page, reading, created) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        // The order of the values must follow the column list above. A bookmark without a valid
        // creation time gets the present one.
        for (const QVariant &value :
             {QVariant(bookmark.kind == BookmarkKind::readingPlace ? 1 : 0), QVariant(textOrEmpty(bookmark.name)),
              QVariant(bookmark.chapter), QVariant(bookmark.verse), QVariant(bookmark.page), QVariant(bookmark.reading),
              QVariant((bookmark.created.isValid() ? bookmark.created : QDateTime::currentDateTime())
                           .toString(Qt::ISODate))})
            query.addBindValue(value);
        if (!query.exec())
            return false;
        id = query.lastInsertId().toLongLong();
        return true;
    });
    // The id was read before the commit, so it counts only if the whole write went through.
    return written ? std::optional<qint64>(id) : std::nullopt;
}

// An id that matches no row still gives true, as the statement itself succeeds; removeBookmark()
// behaves the same way.
bool LibraryDatabase::renameBookmark(qint64 id, const QString &name)
{
    return write([&](QSqlQuery &query) {
        query.prepare(QStringLiteral("UPDATE bookmarks SET name = ? WHERE id = ?"));
        query.addBindValue(textOrEmpty(name));
        query.addBindValue(id);
        return query.exec();
    });
}

bool LibraryDatabase::removeBookmark(qint64 id)
{
    return write([&](QSqlQuery &query) {
        query.prepare(QStringLiteral("DELETE FROM bookmarks WHERE id = ?"));
        query.addBindValue(id);
        return query.exec();
    });
}

QList<Bookmark> LibraryDatabase::bookmarks() const
{
    QList<Bookmark> found;
    if (!_open)
        return found;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.prepare(kSelectBookmarks);
    // Kind 0, which leaves the reading place out of the list.
    query.addBindValue(0);
    if (query.exec()) {
        while (query.next())
            found << bookmarkFrom(query);
    }
    return found;
}

// Deletes the old row and inserts a new one in a single transaction, so at most one reading place
// exists and a failed insert brings the old one back. The row's id changes with each call, and the
// kind and creation time in place are ignored.
bool LibraryDatabase::setReadingPlace(const Bookmark &place)
{
    Bookmark readingPlace = place;
    readingPlace.kind = BookmarkKind::readingPlace;
    return write([&](QSqlQuery &query) {
        if (!query.exec(QStringLiteral("DELETE FROM bookmarks WHERE kind = 1")))
            return false;
        query.prepare(QStringLiteral("INSERT INTO bookmarks (kind, name, chapter, verse, page, reading, created) "
                                     "VALUES (1, ?, ?, ?, ?, ?, ?)"));
        for (const QVariant &value :
             {QVariant(textOrEmpty(readingPlace.name)), QVariant(readingPlace.chapter), QVariant(readingPlace.verse),
              QVariant(readingPlace.page), QVariant(readingPlace.reading),
              QVariant(QDateTime::currentDateTime().toString(Qt::ISODate))})
            query.addBindValue(value);
        return query.exec();
    });
}

std::optional<Bookmark> LibraryDatabase::readingPlace() const
{
    if (!_open)
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.prepare(kSelectBookmarks);
    query.addBindValue(1);
    if (query.exec() && query.next())
        return bookmarkFrom(query);
    return std::nullopt;
}

QList<HistoryPlace> LibraryDatabase::history() const
{
    QList<HistoryPlace> places;
    if (!_open)
        return places;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    if (query.exec(QStringLiteral("SELECT reading, page FROM history ORDER BY position"))) {
        while (query.next())
            places.append({query.value(0).toString(), query.value(1).toInt()});
    }
    return places;
}

// Gives -1 when the library is closed, the query fails or no position was ever saved.
int LibraryDatabase::historyPosition() const
{
    if (!_open)
        return -1;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    if (query.exec(QStringLiteral("SELECT value FROM state WHERE key = 'history_position'")) && query.next())
        return query.value(0).toInt();
    return -1;
}

// Rewrites the whole table rather than finding what changed: three places are stored at positions
// 0, 1 and 2, the order history() reads them in. The current position goes into the same
// transaction, so the list and the index into it cannot come from different saves.
bool LibraryDatabase::saveHistory(const QList<HistoryPlace> &places, int position)
{
    return write([&](QSqlQuery &query) {
        if (!query.exec(QStringLiteral("DELETE FROM history")))
            return false;
        query.prepare(QStringLiteral("INSERT INTO history (position, reading, page) VALUES (?, ?, ?)"));
        for (qsizetype i = 0; i < places.size(); ++i) {
            query.addBindValue(int(i));
            query.addBindValue(places[i].reading);
            query.addBindValue(places[i].page);
            if (!query.exec())
                return false;
        }
        // The key is the table's primary key, so this adds the row the first time and replaces it
        // afterwards.
        query.prepare(QStringLiteral("INSERT OR REPLACE INTO state (key, value) VALUES ('history_position', ?)"));
        query.addBindValue(position);
        return query.exec();
    });
}

} // namespace lumara
