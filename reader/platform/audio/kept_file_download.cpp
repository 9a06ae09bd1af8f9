/*
 * Fetches one file into a partial file beside its target and renames it once checked. Each request
 * continues from the partial file's size; its headers decide whether the body is appended, partly
 * skipped or given up, and its end leads to the check, another request or a failure. The length
 * learnt from one answer is held against the next. Every way out goes through stop(), which marks
 * the download ended, so later reply signals do nothing.
 */
#include "reader/platform/audio/kept_file_download.h"

#include "reader/platform/audio/download_disk.h"
#include "reader/platform/audio/http_reply.h"
#include "reader/platform/audio/mp3_frames.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace lumara {

namespace {

// Larger files are not verses.
constexpr qint64 kMaxBytes = 32LL * 1024 * 1024;

// A connection that broke, which a Range request may resume.
bool resumable(QNetworkReply::NetworkError error)
{
    // Errors not listed here, such as a failed TLS handshake or an unknown host, end the download
    // at the first occurrence.
    switch (error) {
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::TimeoutError:
            return true;
        default:
            return false;
    }
}

} // namespace

KeptFileDownload::KeptFileDownload(QUrl address, QString path, QNetworkAccessManager &network,
                                   const QSslConfiguration &tls, const DownloadDisk &disk, QObject *parent)
    : QObject(parent), _address(std::move(address)), _path(std::move(path)), _network(network), _tls(tls), _disk(disk)
{
}

KeptFileDownload::~KeptFileDownload()
{
    dropReply();
}

QString KeptFileDownload::fileName() const
{
    return QFileInfo(_path).fileName();
}

QString KeptFileDownload::partPath() const
{
    return _path + QStringLiteral(".part");
}

qint64 KeptFileDownload::partSize() const
{
    return QFileInfo(partPath()).size();
}

void KeptFileDownload::start()
{
    request();
}

void KeptFileDownload::stop()
{
    // Set first, so that the slots ignore anything still delivered while the reply is let go.
    _ended = true;
    dropReply();
    // Closed before its size is read and before it may be removed, as some platforms do not delete
    // an open file.
    _part.reset();
    // An empty partial file is nothing to resume.
    if (QFileInfo(partPath()).size() == 0)
        QFile::remove(partPath());
}

void KeptFileDownload::discard()
{
    stop();
    QFile::remove(partPath());
}

void KeptFileDownload::dropReply()
{
    if (!_reply)
        return;
    // Qualified because the member function of the same name would otherwise hide the free one.
    lumara::dropReply(_reply, this);
    _reply = nullptr;
}

void KeptFileDownload::request()
{
    // Opening creates the file when it is missing, so partSize() below is 0 on a fresh start and
    // the bytes already kept on a resumption.
    _part = _disk.openToAppend(partPath());
    if (!_part) {
        end(Outcome::diskFull, QStringLiteral("%1 could not be written to its folder").arg(fileName()));
        return;
    }
    // Remembered because the file grows while the reply runs, and the answer must be judged
    // against the offset that was asked for.
    _requestedFrom = partSize();
    _skip = 0;
    _reply = _network.get(fileRequest(_address, _tls, _requestedFrom));
    connect(_reply, &QNetworkReply::metaDataChanged, this, &KeptFileDownload::headersArrived);
    connect(_reply, &QNetworkReply::readyRead, this, &KeptFileDownload::dataArrived);
    connect(_reply, &QNetworkReply::finished, this, &KeptFileDownload::replyFinished);
}

void KeptFileDownload::headersArrived()
{
    if (_ended || !_reply)
        return;
    const FileAnswer answer = readFileAnswer(*_reply, _requestedFrom, _total, kMaxBytes);
    switch (answer.kind) {
        case FileAnswer::Kind::notFinal:
            return;
        case FileAnswer::Kind::httpError:
            // A partial file already as long as the file also gets 416, since no byte follows it;
            // it too is dropped and fetched from the start.
            if (answer.status == 416) {
                // Asked to resume past the end: the partial file is no prefix of this one.
                dropReply();
                _part.reset();
                QFile::remove(partPath());
                // Counted as a try without progress, so a server that keeps answering 416 cannot
                // cause an endless loop.
                if (++_triesWithoutProgress >= kTries)
                    end(Outcome::failed, QStringLiteral("the server would not resume %1").arg(fileName()));
                else
                    request();
                return;
            }
            end(Outcome::refused,
                QStringLiteral("the server refused %1: %2 %3").arg(fileName()).arg(answer.status).arg(answer.reason));
            return;
        case FileAnswer::Kind::textPage:
            end(Outcome::refused, QStringLiteral("the server sent a text page instead of %1").arg(fileName()));
            return;
        case FileAnswer::Kind::wrongPlace:
            end(Outcome::failed, QStringLiteral("the server resumed %1 at the wrong place").arg(fileName()));
            return;
        case FileAnswer::Kind::resumed:
            // A part whose file's length is not said cannot be checked whole.
            if (!answer.total) {
                end(Outcome::failed, QStringLiteral("the server resumed %1 at the wrong place").arg(fileName()));
                return;
            }
            break;
        case FileAnswer::Kind::whole:
            // The server sent the file from its start although a part is here. With 3000 bytes
            // kept, the first 3000 of the body are dropped and the rest is appended. On a fresh
            // start this is 0.
            _skip = _requestedFrom;
            break;
        case FileAnswer::Kind::tooLarge:
            end(Outcome::refused,
                QStringLiteral("%1 is too large for a verse (%2 bytes)").arg(fileName()).arg(*answer.total));
            return;
        case FileAnswer::Kind::changed:
            end(Outcome::failed, QStringLiteral("%1 changed on the server while it was fetched").arg(fileName()));
            return;
    }
    // Becomes the known length for the next request. An answer without a length clears it, which
    // leaves the MP3 check as the only test of wholeness.
    _total = answer.total;
}

void KeptFileDownload::dataArrived()
{
    if (_ended || !_reply)
        return;
    QByteArray data = _reply->readAll();
    if (_skip > 0) {
        // The skip can span several chunks: with 3000 to skip, a chunk of 2000 is dropped whole
        // and leaves 1000, and the next chunk of 2000 loses its first half.
        const qint64 dropped = std::min<qint64>(_skip, data.size());
        data.remove(0, dropped);
        _skip -= dropped;
    }
    if (data.isEmpty())
        return;
    // A short write counts as failure too, since a gap in the partial file would spoil all that is
    // appended after it.
    if (_part->write(data) != data.size()) {
        end(Outcome::diskFull, QStringLiteral("%1 could not be written: %2").arg(fileName(), _part->errorString()));
        return;
    }
    // Reached only when new bytes were written; skipped ones do not reset the count, so a server
    // that resends the start and breaks off still runs out of tries.
    _triesWithoutProgress = 0;
    emit received(data.size());
}

void KeptFileDownload::replyFinished()
{
    if (_ended || !_reply)
        return;
    // Takes what is left in the reply before it is let go. This can end the download, through a
    // failed write or a receiver of the signal that stops it, hence the second test.
    dataArrived();
    if (_ended)
        return;
    // Read now because the reply is given up before they are used.
    const QNetworkReply::NetworkError error = _reply->error();
    const QString errorText = _reply->errorString();
    _reply->deleteLater();
    _reply = nullptr;
    _part.reset();
    const qint64 have = partSize();
    // A clean end can still be short: with 3000 of 5000 bytes it counts as a broken connection and
    // the rest is asked for. More than 5000 goes to the check, which rejects it.
    if (error == QNetworkReply::NoError && (!_total || have >= *_total)) {
        check();
        return;
    }
    // The count rises only for errors worth a retry. After a reply that brought data and then
    // broke it stands at 1, so four more requests without data make it 5 and the file fails.
    if ((error == QNetworkReply::NoError || resumable(error)) && ++_triesWithoutProgress < kTries) {
        request();
        return;
    }
    if (error == QNetworkReply::SslHandshakeFailedError || error == QNetworkReply::InsecureRedirectError)
        end(Outcome::refused, QStringLiteral("%1: %2").arg(fileName(), errorText));
    else
        end(Outcome::failed, QStringLiteral("%1 could not be fetched: %2").arg(fileName(), errorText));
}

void KeptFileDownload::check()
{
    QFile part(partPath());
    const bool readable = part.open(QIODevice::ReadOnly);
    const QByteArray content = readable ? part.readAll() : QByteArray();
    part.close();
    // The exact length is compared here, as replyFinished() lets a longer file through.
    const bool whole = readable && (!_total || content.size() == *_total) && isWholeMp3(content);
    if (!whole) {
        QFile::remove(partPath());
        if (_fetchedAgain) {
            end(Outcome::failed, QStringLiteral("%1 is broken on the server (not a whole MP3 file)").arg(fileName()));
            return;
        }
        // Only one fresh fetch is allowed. The old length is forgotten with the old bytes, or a
        // file replaced by one of another length would be reported as changed.
        _fetchedAgain = true;
        _total.reset();
        request();
        return;
    }
    // QFile::rename does not replace an existing file, so an earlier copy has to go first.
    QFile::remove(_path);
    if (!QFile::rename(partPath(), _path)) {
        QFile::remove(partPath());
        end(Outcome::diskFull, QStringLiteral("%1 could not be put in its place").arg(fileName()));
        return;
    }
    end(Outcome::kept, {}, content.size());
}

void KeptFileDownload::end(Outcome outcome, const QString &message, qint64 bytes)
{
    // Keeps finished to a single emission, and silences it after stop() or discard().
    if (_ended)
        return;
    // Keeps a partial file that has bytes in it; after a plain failure these are what a later
    // download resumes from.
    stop();
    // What the server refused or the disk could not take is no partial file to resume.
    if (outcome == Outcome::diskFull || outcome == Outcome::refused)
        QFile::remove(partPath());
    emit finished(outcome, message, bytes);
}

} // namespace lumara
