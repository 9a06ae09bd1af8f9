#pragma once

#include "reader/platform/audio/kept_recitations.h"
#include "reader/platform/audio/verse_cache.h"
#include "reader/platform/audio/verse_download.h"
#include "reader/platform/audio/verse_transfer.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSslConfiguration>
#include <QThread>
#include <QUrl>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace lumara {

// Fetches verse files for the audio engine: from the recitations kept offline, else from the
// verse cache when there, else over the network on a thread of its own, storing each completed
// file in the cache. One download per address at a time; every reader of the address shares
// it. open() may be called from any thread and never blocks on the network.
class VerseFetcher {
public:
    struct Settings {
        // Certificate authorities trusted besides the system's; empty for none.
        QString caFile;
        QString cacheFolder = VerseCache::defaultFolder();
        qint64 cacheLimitBytes = VerseCache::kDefaultLimitBytes;
        QString keptRoot = KeptRecitations::defaultRoot();
        // How long a transfer may bring nothing, and the span over which it must bring at
        // least as much as the audio plays for.
        int stallMs = VerseDownload::kStallMs;
        int slowWindowMs = VerseDownload::kSlowWindowMs;
    };

    explicit VerseFetcher(const Settings &settings);
    ~VerseFetcher();
    VerseFetcher(const VerseFetcher &) = delete;
    VerseFetcher &operator=(const VerseFetcher &) = delete;

    // The content of the address as it arrives, for `reader` (a number the caller chooses to
    // ask about it later).
    std::shared_ptr<VerseTransfer> open(const QUrl &address, quint64 reader);
    // Names the address `reader` will open with openNamed(), so that only the number passes
    // through the audio engine, never the address and its credentials.
    void name(quint64 reader, const QUrl &address);
    // open() of the address named for the reader; nullptr when none was.
    std::shared_ptr<VerseTransfer> openNamed(quint64 reader);
    // Why the transfer `reader` opened last failed, if it did, and forgets that transfer.
    std::optional<PlaybackFailure> takeFailure(quint64 reader);
    // Drops from the cache the file of the address named for the reader, which the audio
    // engine could not decode (a broken reply or a file spoilt on disk): the next open fetches
    // it again.
    void dropUndecodable(quint64 reader);
    // Forgets every reader and its name.
    void forgetReaders();

    VerseCache &cache() { return _cache; }

private:
    void startDownload(const QUrl &address, const std::shared_ptr<VerseTransfer> &transfer);
    void downloadEnded(const QUrl &address, const std::shared_ptr<VerseTransfer> &transfer);

    KeptRecitations _kept;
    VerseCache _cache;
    VerseDownload::Limits _limits;
    QSslConfiguration _tls;
    QThread _thread;
    QObject *_context = nullptr;               // lives on _thread
    QNetworkAccessManager *_network = nullptr; // lives on _thread
    QMutex _mutex;
    QHash<QUrl, std::shared_ptr<VerseTransfer>> _downloads;
    QHash<quint64, std::shared_ptr<VerseTransfer>> _readers;
    QHash<quint64, QUrl> _names;
};

} // namespace lumara
