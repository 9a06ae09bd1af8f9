#pragma once

#include <QString>
#include <optional>

struct mpv_handle;

namespace lumara {

class VerseFetcher;

// Verse files reach mpv through the fetcher rather than mpv's own network code: mpv is given
// verseStreamUri(reader) for an address named with VerseFetcher::name(reader, address), and
// reads it from `fetcher`, which owns the network policy (redirects, timeouts, resumption)
// and the verse cache. Registered once per mpv instance; `fetcher` must outlive it. Throws
// PlayerException when mpv refuses.
void registerVerseStreams(mpv_handle *mpv, VerseFetcher &fetcher);

// The name mpv is given for the reader: "lumara-verse://READER".
QString verseStreamUri(quint64 reader);
// The reader back from such a name; nullopt for any other.
std::optional<quint64> readerOfVerseStream(const QString &uri);

} // namespace lumara
