#pragma once

#include <QLoggingCategory>

namespace lumara {

// The log category "lumara.platform" of the reader's platform services (the unhandled-error
// reporter). Its warnings are one line each on stderr, "lumara: ..." (installLogFormat in
// reader/start/reader_start.h); QT_LOGGING_RULES="lumara.platform=false" silences them.
inline const QLoggingCategory &platformLog()
{
    static const QLoggingCategory category("lumara.platform");
    return category;
}

} // namespace lumara
