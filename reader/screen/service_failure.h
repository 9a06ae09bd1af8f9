#pragma once

#include <QString>

namespace lumara {

// The one diagnostic line for a service that failed to come up at start: it names the
// service and the error and warns that the application may not work as expected.
void reportServiceFailure(const QString &service, const QString &error);

} // namespace lumara
