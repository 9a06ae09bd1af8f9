#include "reader/platform/audio/address_credentials.h"

#include <QRegularExpression>

namespace lumara {

QString withoutCredentials(const QString &text)
{
    // A scheme, "://", then anything up to the last "@" before the host's end ("/", "?", "#"
    // or a space): the user information, however it is spelled.
    static const QRegularExpression userInformation(QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.\-]*://)[^/?#\s]*@)"));
    QString result = text;
    return result.replace(userInformation, QStringLiteral("\\1***@"));
}

} // namespace lumara
