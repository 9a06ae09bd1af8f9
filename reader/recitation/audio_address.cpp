/*
 * Chooses the server the recitation audio comes from and builds the address of a verse's file on
 * it.
 */
#include "reader/recitation/audio_address.h"

#include "reader/platform/audio/address_credentials.h"
#include "reader/recitation/reciter_catalogue.h"

#include <QUrl>

namespace lumara {

namespace {

QString refusalOf(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return QStringLiteral("not an https:// address");
    // audioAddress appends "data/" by plain concatenation, so the base has to bring the separator
    // itself.
    if (!address.endsWith(u'/'))
        return QStringLiteral("does not end in \"/\"");
    if (url.hasQuery() || url.hasFragment())
        return QStringLiteral("has a query or fragment");
    return {};
}

} // namespace

AudioBase chooseAudioBase(const QString &fromEnvironment, const QString &fromPreferences)
{
    // Only one candidate is examined: a refused environment address leads to the default, not to
    // the preferences.
    const QString configured = !fromEnvironment.isEmpty() ? fromEnvironment : fromPreferences;
    if (configured.isEmpty())
        return {QString::fromLatin1(kDefaultAudioBase), {}, {}};
    const QString refusal = refusalOf(configured);
    if (refusal.isEmpty())
        return {configured, {}, {}};
    const QString quoted = withoutCredentials(configured);
    // The multi-argument arg() fills its markers in one pass, so a "%2" inside the quoted address
    // stays as it is.
    return {QString::fromLatin1(kDefaultAudioBase),
            QStringLiteral("audio server address \"%1\" refused (%2); using %3")
                .arg(quoted, refusal, QString::fromLatin1(kDefaultAudioBase)),
            quoted};
}

QString audioFileName(int chapter, int verse)
{
    return QStringLiteral("%1%2.mp3").arg(chapter, 3, 10, QLatin1Char('0')).arg(verse, 3, 10, QLatin1Char('0'));
}

QString audioAddress(const QString &base, const ReciterCatalogue &catalogue, int reciterRow, int chapter, int verse)
{
    const Reciter &reciter = catalogue.at(reciterRow);
    QString file = audioFileName(chapter, verse);
    // Without a file of the reciter's own, verse 0 keeps the numbered name, such as "002000.mp3"
    // for chapter 2.
    if (verse == 0 && !reciter.verseZeroFile.isEmpty())
        file = reciter.verseZeroFile;
    return base + QStringLiteral("data/") + reciter.serverFolder + u'/' + file;
}

} // namespace lumara
