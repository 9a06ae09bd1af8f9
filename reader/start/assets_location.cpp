/*
 * Picks the assets folder from the environment, the build tree or the installed place, in that
 * order.
 */
#include "reader/start/assets_location.h"

#include <QCoreApplication>
#include <QDir>

namespace lumara {

QString findAssetsFolder()
{
    const QString configured = qEnvironmentVariable("LUMARA_ASSETS");
    // A configured folder is returned without testing that it exists; only the build tree is
    // tested.
    if (!configured.isEmpty())
        return configured;
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString buildTree = programFolder.absoluteFilePath(QStringLiteral("../assets"));
    if (QDir(buildTree).exists())
        return QDir::cleanPath(buildTree);
    return QDir::cleanPath(programFolder.absoluteFilePath(QStringLiteral(LUMARA_INSTALLED_ASSETS)));
}

} // namespace lumara
