#pragma once

#include "reader/platform/lifetime.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

namespace lumara {

// Delivers text assets by path (relative to the assets folder), decoded as UTF-8. Files are
// read off the UI thread and delivered at a later turn of the event loop; delivered texts are
// cached by path, so a second request for the same path is answered at once.
class AssetReader {
public:
    explicit AssetReader(QString assetsFolder);

    QString absolutePath(const QString &path) const;

    // Fails with AssetError when the asset is missing or unreadable, FormatError when it is
    // not valid UTF-8; both name the path. Ends with ObjectGone when the reader is destroyed
    // while the file is being read.
    QCoro::Task<QString> readText(QString path);

    // The cached text of path, or nullptr when it has not been delivered yet.
    const QString *cached(const QString &path) const;

private:
    QString _folder;
    QHash<QString, QString> _cache;
    Lifetime _lifetime;
};

// Decodes UTF-8 strictly; throws FormatError naming `what` on invalid input.
QString decodeUtf8(const QByteArray &bytes, const QString &what);

} // namespace lumara
