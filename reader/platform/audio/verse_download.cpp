/*
 * Fetches one file over HTTP into a shared transfer, driven by the signals of the network reply
 * and by a repeating timer. start() sends the first request; then headersArrived() judges the
 * answer, dataArrived() appends its bytes, and replyFinished() completes the transfer, asks for
 * the rest or fails. Success and failure both end in done(), which sets _ended; the handlers test
 * that flag first, since a signal may still come after the end. The count of received bytes lives
 * in the transfer and so carries over from one request to the next, while _skip belongs to the
 * current reply.
 */
#include "reader/platform/audio/verse_download.h"

#include "reader/platform/audio/http_reply.h"
#include "reader/platform/audio/mp3_bitrate.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace lumara {

namespace {

constexpr int kProgressCheckMs = 250;
// The least bit rate assumed before a frame header has arrived.
constexpr int kLeastBitRate = 8000;

// A broken connection, which a Range request may resume; other errors are the answer.
bool resumable(QNetworkReply::NetworkError error)
{
    // Errors left to the default, TimeoutError among them, end the download at once, even when
    // tries remain.
    switch (error) {
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionClosedError:
            return true;
        default:
            return false;
    }
}

// What a network error says about the failure.
PlaybackFailureKind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TimeoutError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
            return PlaybackFailureKind::noConnection;
        case QNetworkReply::SslHandshakeFailedError:
            return PlaybackFailureKind::certificateRefused;
        case QNetworkReply::ContentNotFoundError:
        case QNetworkReply::ContentGoneError:
            return PlaybackFailureKind::fileMissing;
        default:
            return PlaybackFailureKind::serverError;
    }
}

} // namespace

// The network manager and the TLS configuration are held by reference, so both must outlive the
// download.
VerseDownload::VerseDownload(QUrl address, std::shared_ptr<VerseTransfer> transfer, QNetworkAccessManager &network,
                             const QSslConfiguration &tls, Limits limits)
    : _address(std::move(address)), _transfer(std::move(transfer)), _network(network), _tls(tls), _limits(limits)
{
    _progressTimer.setInterval(kProgressCheckMs);
    connect(&_progressTimer, &QTimer::timeout, this, &VerseDownload::checkProgress);
}

// Call it on the thread that created the object, since a QTimer can only be started from its own
// thread.
void VerseDownload::start()
{
    _sinceStart.start();
    // Runs before any byte has come, so a server that never answers also meets the stall limit.
    _sinceData.start();
    _progressTimer.start();
    request();
}

QString VerseDownload::where() const
{
    return _address.toDisplayString(QUrl::RemoveUserInfo);
}

void VerseDownload::request()
{
    ++_tries;
    // headersArrived() sets this again only for a whole file; a remainder from the last reply
    // would cut good bytes out of a resumed one.
    _skip = 0;
    _reply = _network.get(fileRequest(_address, _tls, _transfer->receivedSize()));
    connect(_reply, &QNetworkReply::metaDataChanged, this, &VerseDownload::headersArrived);
    connect(_reply, &QNetworkReply::readyRead, this, &VerseDownload::dataArrived);
    connect(_reply, &QNetworkReply::finished, this, &VerseDownload::replyFinished);
}

// Only the kinds `resumed` and `whole` get past the switch; the others return, `notFinal` to wait
// for later headers and the rest after failing.
void VerseDownload::headersArrived()
{
    if (_ended || !_reply)
        return;
    const qint64 received = _transfer->receivedSize();
    const FileAnswer answer = readFileAnswer(*_reply, received, _total, kMaxBytes);
    switch (answer.kind) {
        case FileAnswer::Kind::notFinal:
            return;
        case FileAnswer::Kind::httpError: {
            const bool missing = answer.status == 404 || answer.status == 410;
            fail(missing ? PlaybackFailureKind::fileMissing : PlaybackFailureKind::serverError,
                 QStringLiteral("the server answered %1 %2 for %3").arg(answer.status).arg(answer.reason, where()));
            return;
        }
        case FileAnswer::Kind::textPage:
            fail(PlaybackFailureKind::serverError,
                 QStringLiteral("the server sent a text page instead of audio for %1").arg(where()));
            return;
        case FileAnswer::Kind::wrongPlace:
            fail(PlaybackFailureKind::serverError,
                 QStringLiteral("the server resumed %1 at the wrong place").arg(where()));
            return;
        case FileAnswer::Kind::resumed:
            break;
        case FileAnswer::Kind::whole:
            // The body starts again at byte 0. With 1000 bytes already held, its first 1000 are
            // dropped; on a first request this is 0 and nothing is.
            _skip = received;
            break;
        case FileAnswer::Kind::tooLarge:
            fail(PlaybackFailureKind::serverError,
                 QStringLiteral("%1 is too large for a verse (%2 bytes)").arg(where()).arg(*answer.total));
            return;
        case FileAnswer::Kind::changed:
            fail(PlaybackFailureKind::serverError, QStringLiteral("%1 changed while it was fetched").arg(where()));
            return;
    }
    // The first known length is kept and later answers are read against it. Without a length,
    // setTotalSize() is still called with nullopt, which releases readers waiting in totalSize().
    if (!_total) {
        _total = answer.total;
        _transfer->setTotalSize(answer.total);
    }
}

void VerseDownload::dataArrived()
{
    if (_ended || !_reply)
        return;
    QByteArray data = _reply->readAll();
    if (data.isEmpty())
        return;
    // Restarted before the skipping, so bytes about to be dropped still count as a sign of life.
    _sinceData.start();
    if (_skip > 0) {
        // The skip may span several chunks: with 1000 to drop, a chunk of 600 goes entirely and
        // leaves 400, then a chunk of 700 keeps its last 300.
        const qint64 dropped = std::min<qint64>(_skip, data.size());
        data.remove(0, dropped);
        _skip -= dropped;
    }
    // Counts the bytes that really came, as the headers may have given no length. Checked before
    // appending, so the transfer never holds more than kMaxBytes.
    if (_transfer->receivedSize() + data.size() > kMaxBytes) {
        fail(PlaybackFailureKind::serverError, QStringLiteral("%1 is too large for a verse").arg(where()));
        return;
    }
    _transfer->append(data);
}

void VerseDownload::replyFinished()
{
    if (_ended || !_reply)
        return;
    // Takes what is still unread in the reply. This can pass the size limit and end the download,
    // hence the second test of _ended.
    dataArrived();
    if (_ended)
        return;
    const QNetworkReply::NetworkError error = _reply->error();
    const QString errorText = _reply->errorString();
    _reply->deleteLater();
    _reply = nullptr;
    const qint64 received = _transfer->receivedSize();
    // A reply can end without an error and still be short: 30000 of 50000 bytes leads to another
    // request. When no length is known, an end without an error counts as complete.
    const bool shortOfLength = _total && received < *_total;
    if (error == QNetworkReply::NoError && !shortOfLength) {
        if (received == 0) {
            fail(PlaybackFailureKind::serverError, QStringLiteral("%1 is empty").arg(where()));
            return;
        }
        emit fileReceived(_transfer->content());
        _transfer->complete();
        done();
        return;
    }
    // _tries already includes the request that just ended, so with kTries at 3 a break in the
    // third reply falls through to the failures below.
    if ((error == QNetworkReply::NoError || resumable(error)) && _tries < kTries) {
        request();
        return;
    }
    // The last branch takes both a broken connection and a short reply without an error, once the
    // tries are used up.
    if (error == QNetworkReply::InsecureRedirectError)
        fail(PlaybackFailureKind::serverError,
             QStringLiteral("%1 redirected to an address that is not secure; not followed").arg(where()));
    else if (error != QNetworkReply::NoError && !resumable(error))
        fail(kindOf(error), QStringLiteral("%1: %2").arg(where(), errorText));
    else
        fail(PlaybackFailureKind::noConnection,
             QStringLiteral("the connection for %1 broke off after %2 of %3 bytes, %4 times")
                 .arg(where())
                 .arg(received)
                 .arg(_total ? QString::number(*_total) : QStringLiteral("?"))
                 .arg(_tries));
}

void VerseDownload::checkProgress()
{
    if (_ended)
        return;
    if (_sinceData.elapsed() >= _limits.stallMs) {
        fail(PlaybackFailureKind::slowConnection,
             QStringLiteral("no data arrived for %1 s from %2").arg(_limits.stallMs / 1000.0).arg(where()));
        return;
    }
    const qint64 received = _transfer->receivedSize();
    _history.append(received);
    // 15000 ms at one check per 250 ms gives 60, so the first 60 checks only collect samples; from
    // then on each check drops the oldest.
    const int window = _limits.slowWindowMs / kProgressCheckMs;
    if (_history.size() <= window)
        return;
    _history.removeFirst();
    const int bitRate = mp3BitRate(_transfer->content().left(16384)).value_or(kLeastBitRate);
    // Bytes the audio plays in the window: at 128000 bits per second, 16000 bytes a second over 15
    // s make 240000. With the fallback rate of 8000 it is 15000.
    const qint64 needed = qint64(bitRate) / 8 * _limits.slowWindowMs / 1000;
    if (received - _history.first() < needed)
        fail(PlaybackFailureKind::slowConnection, QStringLiteral("%1 arrives slower than it plays").arg(where()));
}

void VerseDownload::fail(PlaybackFailureKind kind, const QString &cause)
{
    if (_ended)
        return;
    if (_reply) {
        dropReply(_reply, this);
        _reply = nullptr;
    }
    // The transfer fails before `ended` goes out, so receivers of that signal already find the
    // cause in it.
    _transfer->fail(kind, cause);
    done();
}

void VerseDownload::done()
{
    _ended = true;
    _progressTimer.stop();
    emit ended();
    // Deferred because this runs inside handlers of the object's own timer and reply, which still
    // return through it.
    deleteLater();
}

} // namespace lumara
