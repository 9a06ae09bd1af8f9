#pragma once

#include "reader/platform/audio/verse_transfer.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QSslConfiguration;

namespace lumara {

// One verse file fetched over HTTP(S) into a VerseTransfer, on the thread of its network
// access manager. Redirects never lead from https to anything less safe. A connection that
// breaks partway is resumed where it stopped with a Range request (at most kTries requests
// in all); a file that cannot be completed fails, never ends as if complete. A transfer
// fails when nothing arrives for a while (kStallMs), or when over a span (kSlowWindowMs) it
// brings less than the audio it carries plays for in that time. Messages name the address without user name or
// password. A file received whole is announced by `fileReceived` before the transfer is marked
// complete, so that a receiver connected directly (the cache) keeps it before anyone sees it
// complete. `ended` is emitted once, complete or failed; the object then deletes itself.
class VerseDownload : public QObject {
    Q_OBJECT
public:
    static constexpr int kTries = 3;
    // Checked four times a second, so a stall fails within 10 s.
    static constexpr int kStallMs = 9500;
    static constexpr int kSlowWindowMs = 15000;
    // Larger files are not verses.
    static constexpr qint64 kMaxBytes = 32LL * 1024 * 1024;

    struct Limits {
        int stallMs = kStallMs;
        int slowWindowMs = kSlowWindowMs;
    };

    VerseDownload(QUrl address, std::shared_ptr<VerseTransfer> transfer, QNetworkAccessManager &network,
                  const QSslConfiguration &tls, Limits limits);

    void start();

signals:
    // The whole file, before the transfer is marked complete.
    void fileReceived(const QByteArray &content);
    // The transfer is complete or failed.
    void ended();

private:
    void request();
    void headersArrived();
    void dataArrived();
    void replyFinished();
    void checkProgress();
    void fail(PlaybackFailureKind kind, const QString &cause);
    void done();
    QString where() const;

    QUrl _address;
    std::shared_ptr<VerseTransfer> _transfer;
    QNetworkAccessManager &_network;
    const QSslConfiguration &_tls;
    Limits _limits;
    QPointer<QNetworkReply> _reply;
    int _tries = 0;
    // Bytes of the current reply's body to drop: those already received, when a server
    // answers a resumed request with the whole file.
    qint64 _skip = 0;
    std::optional<qint64> _total;
    bool _ended = false;
    QTimer _progressTimer;
    QElapsedTimer _sinceData;
    QElapsedTimer _sinceStart;
    // Bytes received at each progress check, for the speed over the window.
    QList<qint64> _history;
};

} // namespace lumara
