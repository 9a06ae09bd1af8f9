/*
 * Turns the reader's state into the status and metadata shown by media controls. Both functions
 * only read what they are given and start from locationIndex, the highlighted entry.
 */
#include "reader/screen/mpris/now_playing.h"

#include "reader/recitation/reciter_catalogue.h"
#include "reader/state/mushaf_tables.h"
#include "reader/state/reader_state.h"

#include <QCoreApplication>
#include <QDBusObjectPath>

namespace lumara {

namespace {
// Gives the free functions below a tr() with its own translation context.
struct NowPlaying {
    Q_DECLARE_TR_FUNCTIONS(NowPlaying)
};
} // namespace

QString playbackStatus(const ReaderState &state)
{
    // Playing is tested first, so it wins even when locationIndex is -1.
    if (state.isPlaying)
        return QStringLiteral("Playing");
    return state.locationIndex == -1 ? QStringLiteral("Stopped") : QStringLiteral("Paused");
}

QVariantMap verseMetadata(const ReaderState &state, const ReciterCatalogue &catalogue)
{
    const int entry = state.locationIndex;
    // Chapters count from 1 and table rows from 0: chapter 2 is row 1. An entry outside the list
    // gives -1 and leaves by the same exit as an unknown chapter.
    const int chapterRow = entry >= 0 && entry < state.entryCount() ? state.chapters[entry] - 1 : -1;
    if (chapterRow < 0 || chapterRow >= int(chapterTable().size()))
        return {{QStringLiteral("mpris:trackid"),
                 QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")))}};
    const int verse = state.verses[entry];
    const QString chapter = chapterTable()[chapterRow].name.toString();
    const QString title = verse > 0 ? NowPlaying::tr("%1، الآية %2").arg(chapter).arg(verse) : chapter;
    // Chapter 2, verse 5 gets the id /lumara/verse/2_5.
    QVariantMap metadata = {
        {QStringLiteral("mpris:trackid"),
         QVariant::fromValue(QDBusObjectPath(QStringLiteral("/lumara/verse/%1_%2").arg(chapterRow + 1).arg(verse)))},
        {QStringLiteral("xesam:title"), title},
        {QStringLiteral("xesam:album"), NowPlaying::tr("سورة %1").arg(chapter)},
    };
    // An index outside the catalogue leaves the artist out.
    if (state.reciterIndex >= 0 && state.reciterIndex < catalogue.size())
        metadata.insert(QStringLiteral("xesam:artist"), QStringList {catalogue.at(state.reciterIndex).displayName});
    return metadata;
}

} // namespace lumara
