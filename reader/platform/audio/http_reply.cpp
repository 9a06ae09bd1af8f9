/*
 * Builds the request for a file or its missing rest, and sorts the answer by its headers alone
 * before the body is used. The status is judged first, then the content type, then where a partial
 * answer begins, and last the length.
 */
#include "reader/platform/audio/http_reply.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QUrl>

namespace lumara {

std::optional<ContentRange> contentRange(const QByteArray &header)
{
    static const QRegularExpression pattern(QStringLiteral("^bytes (\\d+)-(\\d+)/(\\d+|\\*)$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(header.trimmed()));
    if (!match.hasMatch())
        return std::nullopt;
    ContentRange range;
    range.first = match.captured(1).toLongLong();
    if (match.captured(3) != QLatin1String("*"))
        range.total = match.captured(3).toLongLong();
    return range;
}

QNetworkRequest fileRequest(const QUrl &address, const QSslConfiguration &tls, qint64 have)
{
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setSslConfiguration(tls);
    // With nothing here yet the header is left out, so the server answers with the plain whole
    // file.
    if (have > 0)
        request.setRawHeader("Range", "bytes=" + QByteArray::number(have) + '-');
    return request;
}

namespace {

// The kind of an answer that brings the file, judged by the length it says.
FileAnswer::Kind bySize(FileAnswer::Kind kind, std::optional<qint64> total, std::optional<qint64> knownTotal,
                        qint64 maxBytes)
{
    // An unknown length passes both tests, so the caller must still check the file it ends up
    // with. The size limit goes first: a file that is both too long and changed counts as too
    // large.
    if (total && *total > maxBytes)
        return FileAnswer::Kind::tooLarge;
    if (total && knownTotal && *total != *knownTotal)
        return FileAnswer::Kind::changed;
    return kind;
}

} // namespace

FileAnswer readFileAnswer(const QNetworkReply &reply, qint64 have, std::optional<qint64> knownTotal, qint64 maxBytes)
{
    FileAnswer answer;
    answer.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A missing status attribute converts to 0, which means that no headers have come yet.
    if (answer.status == 0 || (answer.status >= 300 && answer.status < 400))
        return answer;
    if (answer.status >= 400) {
        answer.kind = FileAnswer::Kind::httpError;
        answer.reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return answer;
    }
    if (reply.header(QNetworkRequest::ContentTypeHeader).toString().startsWith(QLatin1String("text/"))) {
        answer.kind = FileAnswer::Kind::textPage;
        return answer;
    }
    if (answer.status == 206) {
        const std::optional<ContentRange> range = contentRange(reply.rawHeader("Content-Range"));
        // Bytes from another offset would be appended in the wrong place: with 3000 here, a part
        // starting at 2000 would repeat 1000 of them.
        if (!range || range->first != have) {
            answer.kind = FileAnswer::Kind::wrongPlace;
            return answer;
        }
        answer.total = range->total;
        answer.kind = bySize(FileAnswer::Kind::resumed, answer.total, knownTotal, maxBytes);
        return answer;
    }
    // Without a Content-Length the total stays empty rather than becoming 0.
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid())
        answer.total = length.toLongLong();
    answer.kind = bySize(FileAnswer::Kind::whole, answer.total, knownTotal, maxBytes);
    return answer;
}

void dropReply(QNetworkReply *reply, QObject *owner)
{
    // Disconnected before the abort, because abort() emits finished at once and would call back
    // into the owner.
    reply->disconnect(owner);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status < 400)
        reply->abort();
    reply->deleteLater();
}

} // namespace lumara
