/*
 * Turns page-range text into a checked pair of page numbers.
 */
#include "tools/typeset/page_range.h"

#include <QStringList>

namespace lumara::typeset {

std::optional<std::pair<int, int>> parsePageRange(const QString &text)
{
    const QStringList range = text.split(u'-');
    bool firstOk = false, lastOk = false;
    // Text without a dash gives one part that is both first and last, so "7" means 7 to 7.
    const int first = range.first().toInt(&firstOk);
    const int last = range.last().toInt(&lastOk);
    if (range.size() > 2 || !firstOk || !lastOk || first < 1 || last > 604 || first > last)
        return std::nullopt;
    return std::pair(first, last);
}

} // namespace lumara::typeset
