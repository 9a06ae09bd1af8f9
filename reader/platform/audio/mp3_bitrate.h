#pragma once

#include <QByteArray>
#include <optional>

namespace lumara {

// The bit rate (bits per second) of the first MPEG audio frame in `head`, the start of an MP3
// file (an ID3v2 tag before it is skipped); nullopt when no frame header is found there.
std::optional<int> mp3BitRate(const QByteArray &head);

} // namespace lumara
