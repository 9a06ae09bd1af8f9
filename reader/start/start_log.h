#pragma once

#include <QLoggingCategory>

namespace lumara {

// The log category "lumara.start" of the reader's start (preferences read at start, the window's geometry). Its
// warnings are one line each on stderr, "lumara: ..." (installLogFormat in reader/start/reader_start.h);
// QT_LOGGING_RULES="lumara.start=false" silences them.
inline const QLoggingCategory &startLog()
{
    static const QLoggingCategory category("lumara.start");
    return category;
}

} // namespace lumara
