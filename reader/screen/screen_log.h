#pragma once

#include <QLoggingCategory>

namespace lumara {

// The log category "lumara.screen" of the reader's screen (bars, messages, the media-player service). Its warnings are
// one line each on stderr, "lumara: ..." (installLogFormat in reader/start/reader_start.h);
// QT_LOGGING_RULES="lumara.screen=false" silences them.
inline const QLoggingCategory &screenLog()
{
    static const QLoggingCategory category("lumara.screen");
    return category;
}

} // namespace lumara
