#pragma once

#include "reader/platform/audio/download_disk.h"
#include "reader/platform/audio/kept_file_download.h"
#include "reader/platform/audio/kept_recitations.h"
#include "reader/platform/audio/transfer_speed.h"

#include <QObject>
#include <QSslConfiguration>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace lumara {

// What to keep: files of one reciter, shown under a label (a chapter, a part, the whole).
struct DownloadRequest {
    QString serverFolder;
    QString label;
    QStringList files;
};

// How far one download, or all of them together, has come.
struct DownloadProgress {
    QString serverFolder; // empty for the total
    QString label;
    int verses = 0;
    int keptVerses = 0;
    int failedVerses = 0;
    qint64 doneBytes = 0;     // kept files and what arrived of the files being fetched
    qint64 expectedBytes = 0; // doneBytes and an estimate of the rest
    qint64 bytesPerSecond = 0;
    std::optional<qint64> secondsLeft; // unknown while nothing arrives
};

// Whole recitations, or parts of them, fetched to keep for listening offline, into
// KeptRecitations. Downloads run in the order they were added, at most `connections` files at
// once; each file resumes where it stopped (KeptFileDownload). A file already kept is checked
// (read whole as MP3) before it counts, and fetched again when broken. The list of downloads
// is written to the queue file as it changes and read back on construction, so downloads
// carry on after a restart where they stopped. When the server refuses a file or
// the disk fills, every download pauses with a message, the file being written is removed and
// everything already kept stays. Lives on one thread with an event loop.
class RecitationDownloads : public QObject {
    Q_OBJECT
public:
    static constexpr int kConnections = 4;
    // An average verse lasts about 12 s; used to guess sizes before any file arrived.
    static constexpr int kMeanVerseSeconds = 12;

    struct Settings {
        QString base;   // the audio server: an https:// address ending in "/"
        QString caFile; // certificate authorities trusted besides the system's; empty for none
        QString root = KeptRecitations::defaultRoot();
        // Where the list of downloads is kept between runs; empty for nowhere.
        QString queueFile;
        int connections = kConnections;
        std::shared_ptr<const DownloadDisk> disk = std::make_shared<DownloadDisk>();
    };

    explicit RecitationDownloads(Settings settings, QObject *parent = nullptr);
    ~RecitationDownloads() override;
    RecitationDownloads(const RecitationDownloads &) = delete;
    RecitationDownloads &operator=(const RecitationDownloads &) = delete;

    // Adds a download and starts it unless paused. Refused, with the reason, when the folder
    // or a file name is unsafe or the disk lacks room for what is not kept yet (the message
    // says the size needed).
    std::optional<QString> add(DownloadRequest request);
    void pause();
    void resume();
    // Drops every download (or the one at `index`); their partial files are removed, kept
    // files stay.
    void cancel();
    void cancel(int index);

    bool isPaused() const { return _paused; }
    bool isEmpty() const { return _items.empty(); }
    QList<DownloadProgress> progress() const;
    DownloadProgress total() const;
    const KeptRecitations &kept() const { return _kept; }
    // The guessed size of one verse of a server folder that ends in "_<N>kbps".
    static qint64 estimatedVerseBytes(const QString &serverFolder);

signals:
    // Something changed (a file arrived or was kept, a pause...); at most a few times a second
    // while data flows.
    void progressed();
    void verseKept(const QString &serverFolder, const QString &file);
    // A download ended; `result.keptVerses` of its verses are kept, `failures` says why others
    // are not.
    void downloadEnded(const DownloadProgress &result, const QStringList &failures);
    // Everything paused because the server refused or the disk filled.
    void stopped(const QString &message);
    // The list of downloads became empty.
    void finished();

private:
    struct Item;
    struct Running;

    void pump();
    void startFile(Item &item, const QString &file);
    void fileEnded(KeptFileDownload *download, KeptFileDownload::Outcome outcome, const QString &message, qint64 bytes);
    void stopAll(const QString &message);
    void endFinishedItems();
    void save() const;
    void restore();
    void scheduleProgress();
    DownloadProgress progressOf(const Item &item) const;
    qint64 pendingBytes() const;

    Settings _settings;
    KeptRecitations _kept;
    QSslConfiguration _tls;
    QNetworkAccessManager *_network;
    std::vector<std::unique_ptr<Item>> _items;
    std::vector<std::unique_ptr<Running>> _running;
    TransferSpeed _speed;
    QTimer _progressTimer;
    bool _paused = false;
    bool _pumpQueued = false;
};

} // namespace lumara
