#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QNetworkReply;
class QNetworkRequest;
class QObject;
class QSslConfiguration;
class QUrl;

namespace lumara {

// What a "Content-Range: bytes FIRST-LAST/TOTAL" header says; TOTAL may be "*".
struct ContentRange {
    qint64 first = 0;
    std::optional<qint64> total;
};

std::optional<ContentRange> contentRange(const QByteArray &header);

// A request for a file over verified TLS that follows no redirect to a less safe address; with
// bytes of it here already, only the rest is asked for (Range: bytes=HAVE-).
QNetworkRequest fileRequest(const QUrl &address, const QSslConfiguration &tls, qint64 have);

// What the headers of an answer to fileRequest say.
struct FileAnswer {
    enum class Kind {
        notFinal,   // no final answer yet: none, or a redirect being followed
        httpError,  // an error status (status, reason)
        textPage,   // a text page (an error page, a portal) instead of the file
        wrongPlace, // a part that does not begin at the bytes asked for
        whole,      // the whole file, also in answer to a resumed request: its start is here already
        resumed,    // the rest, from the bytes asked for
        tooLarge,   // the whole or the rest, of a file longer than the most taken
        changed,    // the whole or the rest, of a file whose length is not the one known before
    };
    Kind kind = Kind::notFinal;
    int status = 0;
    QString reason;
    // The file's whole length, when the answer gives it.
    std::optional<qint64> total;
};

// Reads the answer's headers for a request made with `have` bytes of the file here already, of
// a file whose length an earlier answer may have said (`knownTotal`) and that may be at most
// `maxBytes` long.
FileAnswer readFileAnswer(const QNetworkReply &reply, qint64 have, std::optional<qint64> knownTotal, qint64 maxBytes);

// Lets go of a reply still in flight: nothing more of it reaches owner, and it is deleted.
// A reply with an HTTP error status is not aborted: Qt reports that error just after the
// headers, and an abort in between makes it report twice.
void dropReply(QNetworkReply *reply, QObject *owner);

} // namespace lumara
