#pragma once

#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace lumara {

class DownloadDisk;

// One verse file fetched to keep: written as it arrives to "<path>.part", which a later
// download (after a pause, a broken connection or a restart) resumes with a Range request,
// and renamed to `path` only once it has the length the server gave and reads as a whole MP3
// file. A file that fails that check is fetched once more from its start. Messages name the
// file, never the address with its credentials.
class KeptFileDownload : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        kept,     // checked and under its own name
        refused,  // the server answered with an error, or its certificate was refused
        diskFull, // writing failed; the partial file is removed
        failed,   // the connection kept breaking, or the file stayed broken
    };
    // Requests in a row that bring nothing new before the file fails.
    static constexpr int kTries = 5;

    KeptFileDownload(QUrl address, QString path, QNetworkAccessManager &network, const QSslConfiguration &tls,
                     const DownloadDisk &disk, QObject *parent = nullptr);
    ~KeptFileDownload() override;

    void start();
    // Stops at once, keeping the partial file for a later resumption; no `finished` follows.
    void stop();
    // Stops and removes the partial file; no `finished` follows.
    void discard();

    QString fileName() const;

signals:
    // Bytes written to the partial file since the last report.
    void received(qint64 bytes);
    // Once, unless stopped or discarded first; `bytes` is the kept file's size.
    void finished(KeptFileDownload::Outcome outcome, const QString &message, qint64 bytes);

private:
    void request();
    void headersArrived();
    void dataArrived();
    void replyFinished();
    void check();
    void end(Outcome outcome, const QString &message, qint64 bytes = 0);
    void dropReply();
    QString partPath() const;
    qint64 partSize() const;

    QUrl _address;
    QString _path;
    QNetworkAccessManager &_network;
    QSslConfiguration _tls;
    const DownloadDisk &_disk;
    QPointer<QNetworkReply> _reply;
    std::unique_ptr<QIODevice> _part;
    std::optional<qint64> _total;
    // The bytes of the partial file when the request in flight was made.
    qint64 _requestedFrom = 0;
    qint64 _skip = 0;
    int _triesWithoutProgress = 0;
    bool _fetchedAgain = false;
    bool _ended = false;
};

} // namespace lumara
