#pragma once

#include <QByteArray>

namespace lumara {

// Whether `content` is a whole MP3 file that a decoder reads to its end: an optional ID3v2
// tag, then MPEG audio frames, each complete and each followed by the next, up to the end or
// a closing ID3v1 or APE tag. A file cut short ends inside a frame and fails.
bool isWholeMp3(const QByteArray &content);

} // namespace lumara
