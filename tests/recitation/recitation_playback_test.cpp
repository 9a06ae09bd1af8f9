// Recitation on the real sound engine: a page recited verse after verse over HTTPS, carried
// over to the next page, with the server seeing the files asked for in recitation order.
#include "fake_pager.h"
#include "https_test_server.h"
#include "support/tone_files.h"
#include "wait_for.h"
#include "support/temporary_preferences.h"

#include "reader/recitation/page_change_handler.h"
#include "reader/platform/asset_reader.h"
#include "reader/platform/audio/audio_player.h"
#include "reader/platform/audio/concatenating_playlist.h"
#include "reader/recitation/recitation.h"
#include "reader/recitation/reciter_catalogue.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace lumara;

namespace {

// Pages 11 and 12 (page indexes 10 and 11): verses 2:1-3, then 2:4-5.
void writeVerseLocations(const QString &assets)
{
    // QFile::open creates no folders, so the db folder, and the assets folder above it, must exist
    // before the first write.
    QDir(assets).mkpath("db");
    // Each line starts with the verse, then chapter 2; the number after "1600-0," grows by 40 per
    // entry, giving 0, 40 and 80 for the first page. A failed ASSERT_TRUE returns from this lambda
    // only, so the other file is still attempted.
    const auto write = [&](const QString &path, const QList<int> &verses) {
        QFile file(QDir(assets).filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < verses.size(); ++i)
            file.write(QStringLiteral("%1\u00f62\u00f61000,1600-0,%2,1000,40\n").arg(verses[i]).arg(40 * i).toUtf8());
    };
    write("db/11", {1, 2, 3});
    write("db/12", {4, 5});
}

// Whether the server answers a request for a file in a subfolder (audio addresses have two).
bool servesSubfolders(const HttpsTestServer &server, const QString &path)
{
    // The probe has its own player and playlist, so its item and any failure stay out of the
    // recitation tested later.
    const std::unique_ptr<AudioPlayer> probe = AudioPlayer::createDefault();
    ConcatenatingPlaylist playlist;
    lumara::testing::waitFor(probe->setAudioSource(playlist, false));
    lumara::testing::waitFor(playlist.addAll({makePlaylistItem(server.url(path).toString())}));
    bool answered = false;
    bool notFound = false;
    QObject receiver;
    // Only a failure whose cause contains 404 makes the function return false. Any other failure,
    // or no answer within 15 seconds, counts as served, and the test then runs instead of being
    // skipped.
    QObject::connect(probe.get(), &AudioPlayer::playbackFailed, &receiver, [&](PlaybackError error) {
        answered = true;
        notFound = error.cause.contains("404");
    });
    QObject::connect(probe.get(), &AudioPlayer::playerStateChanged, &receiver, [&](PlayerStateReport report) {
        // The old value is kept in the condition, so a later buffering or idle report cannot undo
        // an answer already received.
        answered = answered || report.processingState == ProcessingState::ready
            || report.processingState == ProcessingState::completed;
    });
    lumara::testing::waitFor(probe->play());
    (void)QTest::qWaitFor([&] { return answered; }, 15000);
    return !notFound;
}

// Serves five short tones as verses 2:1-5, plays from page index 10 until the second verse of page
// index 11 is highlighted, then compares the highlights, the page turn and the server's request
// list with the recitation order.
TEST(RecitationPlaybackTest, RecitesAPageAndCarriesOnToTheNextOnTheRealEngine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString assetsFolder = dir.filePath("assets");
    writeVerseLocations(assetsFolder);

    const Reciter &reciter = ReciterCatalogue::builtIn().at(0);
    const QString served = dir.filePath("served");
    const QString audioFolder = served + "/data/" + reciter.serverFolder;
    QDir().mkpath(audioFolder);
    // The file name is the chapter and the verse, three digits each, so verse 5 becomes
    // 002005.mp3. The number passed for the tone runs from 400 to 800, different for each verse.
    for (int verse = 1; verse <= 5; ++verse)
        writeToneMp3(QStringLiteral("%1/002%2.mp3").arg(audioFolder).arg(verse, 3, 10, QLatin1Char('0')),
                     300 + 100 * verse, 0.4);

    HttpsTestServer server(served);
    // Both variables are set before the probe creates the first player, so they are in place for
    // the probe and for the player under test.
    qputenv("LUMARA_CA_FILE", server.caFile().toUtf8());
    qputenv("LUMARA_AUDIO_OUTPUT", "null");
    if (!servesSubfolders(server, "data/" + reciter.serverFolder + "/002005.mp3"))
        GTEST_SKIP() << "the HTTPS test server does not serve files in subfolders";
    // The probe has already asked for 002005.mp3. Without this count that path would come first in
    // the request list and upset the comparison of the order at the end.
    const qsizetype probeRequests = server.requestedPaths().size();
    const lumara::testing::TemporaryPreferences preferences;

    ReaderState state;
    Setting setting;
    const std::unique_ptr<AudioPlayer> player = AudioPlayer::createDefault();
    ConcatenatingPlaylist playlist;
    FakePager pager(setting);
    AssetReader assets(assetsFolder);
    StudyPlan plan;
    // Constructed after the objects it is given, and so destroyed before them.
    Recitation recitation(RecitationContext {state, setting, *player, playlist, pager, assets,
                                             ReciterCatalogue::builtIn(), plan, server.url("").toString()});
    // A page turn by the pager reaches the recitation through this connection; without it the
    // entries of the second page would not replace those of the first.
    QObject::connect(&pager, &FakePager::pageChanged, &recitation.pageChanges(), &PageChangeHandler::pageChanged);

    // The page must be chosen before init, which loads the entries of the current page: three for
    // page index 10, with one playlist item each.
    setting.page = 10;
    lumara::testing::waitFor(recitation.init());
    ASSERT_EQ(state.entryCount(), 3);
    ASSERT_EQ(playlist.length(), 3);

    // The highlighted entry (page index * 10 + entry) whenever audio flows while playing.
    QList<int> recited;
    QObject receiver;
    QObject::connect(player.get(), &AudioPlayer::playerStateChanged, &receiver, [&](PlayerStateReport report) {
        // Reports made while paused, loading or without a highlight are left out, so the list
        // holds only entries that were highlighted while audio was ready and playing.
        if (!report.playing || report.processingState != ProcessingState::ready || state.locationIndex == -1)
            return;
        // Page index 10 with entry 2 gives 102, and page index 11 with entry 0 gives 110. The
        // factor 10 keeps pages apart as long as a page has at most ten entries. Repeated reports
        // of the same entry are recorded once.
        const int entry = int(setting.page) * 10 + state.locationIndex;
        if (recited.isEmpty() || recited.last() != entry)
            recited << entry;
    });
    QStringList failures;
    QObject::connect(player.get(), &AudioPlayer::playbackFailed, &receiver, [&](PlaybackError error) {
        failures << QStringLiteral("item %1: %2").arg(error.index).arg(error.cause);
    });
    // The log, like the failures, is used only in the message printed when the wait below runs
    // out.
    QStringList log;
    QObject::connect(player.get(), &AudioPlayer::playerStateChanged, &receiver, [&](PlayerStateReport report) {
        log << QStringLiteral("%1 %2 item %3 entry %4")
                   .arg(report.playing)
                   .arg(processingStateName(report.processingState))
                   .arg(player->currentIndex().value_or(-1))
                   .arg(state.locationIndex.value());
    });
    // Playback starts after the handlers are connected, so the first verse, 100, is recorded too.
    lumara::testing::waitFor(recitation.play());

    // 111 is verse 2:5, the last one written. The wait ends as soon as it is highlighted, with 30
    // seconds as the upper limit, and an EXPECT lets the checks below still report how far the
    // recitation got.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !recited.isEmpty() && recited.last() == 111; }, 30000))
        << "page index " << setting.page << ", entry " << state.locationIndex.value() << "\n"
        << failures.join('\n').toStdString() << "\n"
        << log.join('\n').toStdString();
    // Exactly one turn: a second "next" would mean that the page end was handled twice.
    EXPECT_EQ(pager.turns, QStringList {"next"});
    EXPECT_EQ(setting.page, 11);
    EXPECT_EQ(state.locationIndex, 1);
    EXPECT_TRUE(player->playing());
    EXPECT_EQ(state.playlistAddresses.size(), 2);
    EXPECT_EQ(recited, QList<int>({100, 101, 102, 110, 111}));

    // The files in recitation order, each fetched before the next one (prefetching aside,
    // a file may be asked for again when the player reopens it).
    QStringList firstRequests;
    // Keeps the first request for each path, in order of arrival, and skips those the probe made.
    for (const QString &path : server.requestedPaths().mid(probeRequests))
        if (!firstRequests.contains(path))
            firstRequests << path;
    QStringList expected;
    for (int verse = 1; verse <= 5; ++verse)
        expected << QStringLiteral("/data/%1/002%2.mp3").arg(reciter.serverFolder).arg(verse, 3, 10, QLatin1Char('0'));
    expected.removeLast(); // still playing verse 4 when the check ran
    // Compares verses 1 to 4 only; whether and when the fifth file was requested does not affect
    // the result.
    EXPECT_EQ(firstRequests.mid(0, 4).join(", ").toStdString(), expected.join(", ").toStdString());

    // Playback is ended and awaited while the server, the player and the temporary folder still
    // exist.
    lumara::testing::waitFor(recitation.stop());
}

} // namespace
