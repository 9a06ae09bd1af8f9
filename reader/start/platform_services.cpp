#include "reader/start/platform_services.h"

#include "reader/platform/preferences_store.h"
#include "reader/screen/service_failure.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lumara {

namespace {

// Paths: the configuration folder must be known.
QString pathsProblem()
{
    if (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).isEmpty())
        return QStringLiteral("no configuration folder is known for this user");
    return {};
}

// Preferences: the folder of the preferences file must exist or be creatable.
QString preferencesProblem()
{
    const QString folder = QFileInfo(PreferencesStore::defaultFilePath()).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create the folder %1").arg(folder);
    return {};
}

} // namespace

void installPlatformServices()
{
    const struct {
        const char *service;
        QString (*problem)();
    } services[] = {
        {"file-system paths", pathsProblem},
        {"preferences", preferencesProblem},
    };
    // URL opening goes through QDesktopServices, which needs no set-up of its own.
    for (const auto &entry : services) {
        const QString problem = entry.problem();
        if (!problem.isEmpty())
            reportServiceFailure(QString::fromLatin1(entry.service), problem);
    }
}

} // namespace lumara
