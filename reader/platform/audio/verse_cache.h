#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QUrl>
#include <optional>

namespace lumara {

// Verse audio files kept on disk, so that a repetition or a replay never fetches a file again
// and what was heard plays without the network. One file per address (user name and password
// left out), in one folder; the folder holds at most `limitBytes`, the least recently used
// files going first. A file is written under a temporary name and renamed when complete, so
// a crash never leaves a truncated file under a cached name. Safe to use from any thread.
class VerseCache {
public:
    static constexpr qint64 kDefaultLimitBytes = 500LL * 1024 * 1024;

    // `folder` is made when missing; an unusable folder makes a cache that keeps nothing.
    VerseCache(QString folder, qint64 limitBytes);

    // <XDG cache>/lumara/verses.
    static QString defaultFolder();

    // The content stored for the address, marking it as just used; nullopt when there is none.
    std::optional<QByteArray> find(const QUrl &address);
    // Stores the complete content of the address, then trims the folder to the limit. A
    // failure to write leaves the cache as it was (nothing is stored).
    void store(const QUrl &address, const QByteArray &content);

    void setLimit(qint64 limitBytes);
    QString folder() const { return _folder; }

private:
    QString pathOf(const QUrl &address) const;
    void trimLocked();

    QMutex _mutex;
    QString _folder;
    qint64 _limitBytes;
};

} // namespace lumara
