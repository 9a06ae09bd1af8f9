/*
 * Masks user names and passwords in a single address or in running text. A single address is
 * parsed first and falls back on plain text search, while running text is cut at each address
 * start and uses the search alone.
 */
#include "reader/platform/audio/address_credentials.h"

#include <QRegularExpression>
#include <QUrl>

namespace lumara {

namespace {

const QString kMask = QStringLiteral("***");

// A scheme with its slashes, however many and whichever way they lean ("https://", "https:/",
// "https:\\"), or the slashes alone ("//host").
const QRegularExpression &addressStart()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.\-]*:[/\\]+)|(^|(?<=\s))[/\\]{2,})"));
    return pattern;
}

// `part` with everything up to its last "@" masked; unchanged without an "@".
QString maskedUpToLastAt(const QString &part)
{
    // The "@" itself is kept: "a@b@c" becomes "***@c".
    const qsizetype at = part.lastIndexOf(u'@');
    return at < 0 ? part : kMask + part.mid(at);
}

} // namespace

QString withoutCredentials(const QString &address)
{
    if (!address.contains(u'@'))
        return address;
    const QUrl url(address, QUrl::StrictMode);
    // QUrl turns the scheme into lower case, so an address written with a scheme in capitals fails
    // the last test and is masked by the search below.
    if (url.isValid() && !url.host().isEmpty() && !url.userInfo().isEmpty()
        && address.startsWith(url.scheme() + QStringLiteral("://"))) {
        QString shown = url.adjusted(QUrl::RemoveUserInfo).toString(QUrl::FullyEncoded);
        // For "https" the mask goes in at 5 + 3 = 8, just after the slashes.
        return shown.insert(url.scheme().size() + 3, kMask + u'@');
    }
    const QRegularExpressionMatch start = addressStart().match(address);
    // A start found further in does not count, as it may belong to a password; masking then begins
    // at the first character.
    const qsizetype from = start.hasMatch() && start.capturedStart() == 0 ? start.capturedEnd() : 0;
    return address.left(from) + maskedUpToLastAt(address.mid(from));
}

QString textWithoutCredentials(const QString &text)
{
    QString result;
    qsizetype copied = 0;
    qsizetype partStart = -1;
    QRegularExpressionMatchIterator starts = addressStart().globalMatch(text);
    while (starts.hasNext()) {
        // Each part ends where the next address starts, so an "@" in one address never masks the
        // text of another.
        const QRegularExpressionMatch start = starts.next();
        if (partStart >= 0)
            result += maskedUpToLastAt(text.mid(partStart, start.capturedStart() - partStart));
        else
            result += text.mid(copied, start.capturedStart() - copied);
        result += start.captured();
        partStart = start.capturedEnd();
    }
    if (partStart < 0)
        return text;
    return result + maskedUpToLastAt(text.mid(partStart));
}

} // namespace lumara
