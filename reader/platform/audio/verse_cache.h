#pragma once

#include "reader/platform/preference_keys.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QUrl>
#include <atomic>
#include <map>
#include <optional>

namespace lumara {

// Verse audio files kept on disk, so that a repetition or a replay never fetches a file again
// and what was heard plays without the network. One file per address (user name and password
// left out), in one folder; the folder holds at most `limitBytes`, the least recently used
// files going first. Safe to use from any thread.
//
// Each file starts with a short header holding the verse's length: a file shorter than it says
// (cut off, or written on a full disk) is taken for absent. A file is written under a
// temporary name and renamed when complete and checked, so a crash or a failed write never
// leaves a broken file under a cached name. Only regular files are read: anything else
// standing under a verse's name (a FIFO, a link) is absent too.
//
// What the folder holds is known from an index kept in memory: the constructor starts listing
// the folder on a worker thread (removing the cache's own temporary files that a crash left),
// and every store updates the index, so neither a lookup nor a store lists the folder. Files
// are removed only under the cache's own names.
class VerseCache {
public:
    static constexpr qint64 kDefaultLimitBytes = preferences::kDefaultVerseCacheBytes;

    // `folder` is made when missing; an unusable folder makes a cache that keeps nothing.
    VerseCache(QString folder, qint64 limitBytes);
    ~VerseCache();
    VerseCache(const VerseCache &) = delete;
    VerseCache &operator=(const VerseCache &) = delete;

    // <XDG cache>/lumara/verses.
    static QString defaultFolder();

    // The content stored for the address, marking it as just used; nullopt when there is none
    // or what is there is not a whole verse file.
    std::optional<QByteArray> find(const QUrl &address);
    // Stores the complete content of the address, then trims the folder to the limit. A
    // failure to write leaves the cache as it was; returns whether the content was stored.
    bool store(const QUrl &address, const QByteArray &content);
    // Forgets the content of the address (one the audio engine could not decode).
    void remove(const QUrl &address);

    void setLimit(qint64 limitBytes);
    QString folder() const { return _folder; }
    // Waits until the folder has been listed (for tests and benchmarks).
    void waitUntilIndexed();
    // Ends a listing still under way at its next file, leaving the index as it was: for an
    // engine that is ending, whose program must not wait for a large folder to be listed.
    void stopIndexing();

private:
    struct Entry {
        qint64 bytes = 0;
        // Larger is used later; from the files' modification times at the listing.
        qint64 lastUse = 0;
    };

    QString fileNameOf(const QUrl &address) const;
    void index();
    void markUsed(const QString &name, qint64 bytes);
    // Takes the least recently used entries over the limit out of the index; the caller
    // removes their files outside the lock.
    QStringList takeOverLimitLocked();
    void eraseLocked(const QString &name);
    void removeFiles(const QStringList &names) const;

    QString _folder;
    QMutex _mutex;
    qint64 _limitBytes;
    QHash<QString, Entry> _entries;
    // The names by their last use, least recent first.
    std::map<qint64, QString> _byUse;
    qint64 _totalBytes = 0;
    qint64 _lastUse = 0;
    bool _indexed = false;
    std::atomic<bool> _closing = false;
    QFuture<void> _indexing;
};

} // namespace lumara
