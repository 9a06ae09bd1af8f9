#pragma once

#include <QByteArray>
#include <optional>

class QNetworkReply;
class QObject;

namespace lumara {

// What a "Content-Range: bytes FIRST-LAST/TOTAL" header says; TOTAL may be "*".
struct ContentRange {
    qint64 first = 0;
    std::optional<qint64> total;
};

std::optional<ContentRange> contentRange(const QByteArray &header);

// Lets go of a reply still in flight: nothing more of it reaches owner, and it is deleted.
// A reply with an HTTP error status is not aborted: Qt reports that error just after the
// headers, and an abort in between makes it report twice.
void dropReply(QNetworkReply *reply, QObject *owner);

} // namespace lumara
