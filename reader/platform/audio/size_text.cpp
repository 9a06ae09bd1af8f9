/*
 * Turns byte counts and second counts into short display text.
 */
#include "reader/platform/audio/size_text.h"

namespace lumara {

QString sizeText(qint64 bytes)
{
    // Rounds up, so 1 byte reads "1 KB" and 999,001 bytes read "1000 KB".
    if (bytes < 1000 * 1000)
        return QStringLiteral("%1 KB").arg((bytes + 999) / 1000);
    if (bytes < 1000LL * 1000 * 1000)
        return QStringLiteral("%1 MB").arg(double(bytes) / 1e6, 0, 'f', 1);
    return QStringLiteral("%1 GB").arg(double(bytes) / 1e9, 0, 'f', 2);
}

QString durationText(qint64 seconds)
{
    // 3725 s splits into 1, 2 and 5 and reads "1:02:05"; 65 s has no hours and reads "1:05".
    const qint64 hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
    const QString tail = QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(tail);
    return QStringLiteral("%1:%2").arg(minutes).arg(tail);
}

} // namespace lumara
