#pragma once

#include <QString>
#include <QUrl>
#include <optional>

struct mpv_handle;

namespace lumara {

class VerseFetcher;

// Verse files reach mpv through the fetcher rather than mpv's own network code: addresses
// given to mpv as verseStreamUri(address) are read from `fetcher`, which owns the network
// policy (redirects, timeouts, resumption) and the verse cache. Registered once per mpv
// instance; `fetcher` must outlive it. Throws PlayerException when mpv refuses.
void registerVerseStreams(mpv_handle *mpv, VerseFetcher &fetcher);

// The name mpv is given for the address read for `reader` (see VerseFetcher::open):
// "lumara-verse://READER/" and the percent-encoded address.
QString verseStreamUri(const QUrl &address, quint64 reader);

struct VerseStreamName {
    QUrl address;
    quint64 reader = 0;
};
// The address and reader back from such a name; nullopt for any other.
std::optional<VerseStreamName> parseVerseStreamUri(const QString &uri);

} // namespace lumara
