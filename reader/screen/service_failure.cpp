/*
 * Writes a failed start as one warning with fixed wording in the log category of the screen.
 */
#include "reader/screen/service_failure.h"

#include "reader/screen/screen_log.h"

namespace lumara {

void reportServiceFailure(const QString &service, const QString &error)
{
    qCWarning(screenLog, "the %s service failed to start: %s. The application may not work as expected.",
              qPrintable(service), qPrintable(error));
}

} // namespace lumara
