#pragma once

#include <QString>

namespace lumara {

// A byte count as people read it: "840 KB", "12.4 MB", "1.32 GB" (units of 1000).
QString sizeText(qint64 bytes);
// A span of seconds as "0:42", "12:05" or "3:07:00".
QString durationText(qint64 seconds);

} // namespace lumara
