#pragma once

#include <QLoggingCategory>

namespace lumara {

// The log category "lumara.pages" of the reader's page images and their frame. Its warnings are
// one line each on stderr, "lumara: ..." (installLogFormat in reader/start/reader_start.h);
// QT_LOGGING_RULES="lumara.pages=false" silences them.
inline const QLoggingCategory &pagesLog()
{
    static const QLoggingCategory category("lumara.pages");
    return category;
}

} // namespace lumara
