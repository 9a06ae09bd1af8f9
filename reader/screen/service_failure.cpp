#include "reader/screen/service_failure.h"

#include <cstdio>

namespace lumara {

void reportServiceFailure(const QString &service, const QString &error)
{
    std::fprintf(stderr, "lumara: the %s service failed to start: %s. The application may not work as expected.\n",
                 qPrintable(service), qPrintable(error));
    std::fflush(stderr);
}

} // namespace lumara
