// The whole reader on the real sound engine: the typeset assets, the screen, the libmpv
// player over HTTPS from a local server with its own certificate authority. Play is pressed
// on a page; the verses must be asked for in recitation order, the highlight must follow
// them, and recitation must carry on to the next page.
#include "https_test_server.h"
#include "screen_rig.h"
#include "support/tone_files.h"

#include "reader/pages/verse_location_parser.h"
#include "reader/recitation/audio_address.h"
#include "reader/recitation/reciter_catalogue.h"
#include "reader/screen/message_banner.h"
#include "reader/screen/play_pause_button.h"
#include "reader/screen/player_bar.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace lumara {
namespace {

// Page index 10 and the page after it: verses only, no chapter opening.
constexpr int kFirstPage = 10;

QList<VerseLocationEntry> entriesOf(const QString &assets, int pageIndex)
{
    QFile file(QDir(assets).filePath(QStringLiteral("db/%1").arg(pageIndex + 1)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseVerseLocations(QString::fromUtf8(file.readAll()), 400, file.fileName());
}

// Whether the server hands out a file below a subfolder, as the audio addresses need.
bool servesSubfolders(const HttpsTestServer &server, const QString &path)
{
    QNetworkAccessManager network;
    QNetworkRequest request(server.url(path));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(server.caFile()));
    request.setSslConfiguration(tls);
    QNetworkReply *reply = network.get(request);
    ScreenRig::waitFor([reply] { return reply->isFinished(); }, 10000);
    const bool served = reply->error() == QNetworkReply::NoError;
    delete reply;
    return served;
}

// The requested paths with repeats of a path (range requests, reconnects) left out.
QStringList firstRequests(const QStringList &paths)
{
    QStringList first;
    for (const QString &path : paths)
        if (!first.contains(path))
            first.append(path);
    return first;
}

TEST(EndToEndTest, PlayRecitesThePageInOrderAndCarriesOnToTheNextPage)
{
    const QString assets = qEnvironmentVariable("LUMARA_ASSETS");
    const QList<VerseLocationEntry> page = entriesOf(assets, kFirstPage);
    const QList<VerseLocationEntry> next = entriesOf(assets, kFirstPage + 1);
    if (page.isEmpty() || next.isEmpty() || !QFile::exists(QDir(assets).filePath("hafs/11.svg")))
        GTEST_SKIP() << "the typeset assets are not in " << assets.toStdString() << " (build lumara-assets)";

    QTemporaryDir dir;
    const Reciter &reciter = ReciterCatalogue::builtIn().at(0);
    const QString served = dir.filePath("served");
    QDir().mkpath(served + "/data/" + reciter.serverFolder);
    // Every verse of both pages is served (the engine fetches a verse ahead of the one heard);
    // the test pauses at the second verse of the next page.
    QStringList expected;
    const QList<VerseLocationEntry> servedVerses = page + next;
    for (int i = 0; i < servedVerses.size(); ++i) {
        const QString path =
            "/data/" + reciter.serverFolder + "/" + audioFileName(servedVerses[i].chapter, servedVerses[i].verse);
        writeToneMp3(served + path, 300 + 40 * i, 0.25); // each verse lasts a fraction of a second
        if (i < page.size() + 2)
            expected.append(path);
    }

    HttpsTestServer server(served);
    if (!servesSubfolders(server, expected.first().mid(1)))
        GTEST_SKIP() << "the HTTPS test server does not serve files in subfolders (audio addresses need them)";
    const qsizetype probeRequests = server.requestedPaths().size();
    qputenv("LUMARA_CA_FILE", server.caFile().toUtf8());
    const testing::TemporaryPreferences preferences;

    Setting setting;
    setting.page = kFirstPage;
    ReaderState state;
    ReaderEnvironment environment {assets, server.url("").toString(), [](const ReaderEnvironment &) {
                                       return AudioPlayer::createDefault();
                                   }};
    QuranApp app(setting, state, environment);
    app.resize(ScreenRig::kWidth, ScreenRig::kHeight);
    app.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
    ASSERT_TRUE(ScreenRig::waitFor([&] { return state.entryCount() == page.size(); }));

    // The page's playlist is in place and the player stands at its first verse.
    ASSERT_TRUE(
        ScreenRig::waitFor([&] { return app.appState().playlist().length() == page.size() && state.track == 0; }));

    // Every entry highlighted, with the page it was on, as the highlight moves (however late
    // the screen comes to paint it).
    QList<std::pair<std::int64_t, int>> highlights;
    QObject watching;
    QObject::connect(&state, &ReaderState::locationIndexChanged, &watching, [&] {
        const std::pair<std::int64_t, int> shown {setting.page, state.locationIndex.value()};
        if (shown.second >= 0 && (highlights.isEmpty() || highlights.last() != shown))
            highlights.append(shown);
    });

    QTest::mouseClick(app.playerBar()->playPauseButton(), Qt::LeftButton);
    const bool carriedOver =
        ScreenRig::waitFor([&] { return setting.page == kFirstPage + 1 && state.locationIndex.value() == 1; }, 30000);
    QTest::mouseClick(app.playerBar()->playPauseButton(), Qt::LeftButton);
    ScreenRig::settle();
    ASSERT_TRUE(carriedOver) << "highlights seen: " << highlights.size()
                             << "; requests: " << server.requestedPaths().join(" ").toStdString()
                             << "; message: " << app.messageBanner()->text().toStdString() << "; page " << setting.page
                             << ", highlighted " << state.locationIndex.value() << ", playing "
                             << app.appState().player().playing() << ", state "
                             << processingStateName(app.appState().player().processingState()) << ", item "
                             << app.appState().player().currentIndex().value_or(-1);

    // Every verse of the page in order; on the next page, after the moves of the playlist's
    // rebuild, its first verse and then the second.
    QList<std::pair<std::int64_t, int>> onFirstPage;
    QList<std::pair<std::int64_t, int>> expectedOnFirstPage;
    for (const auto &highlight : highlights)
        if (highlight.first == kFirstPage)
            onFirstPage.append(highlight);
    for (int entry = 0; entry < page.size(); ++entry)
        expectedOnFirstPage.append({kFirstPage, entry});
    EXPECT_EQ(onFirstPage, expectedOnFirstPage);
    const QList<std::pair<std::int64_t, int>> lastTwo {{kFirstPage + 1, 0}, {kFirstPage + 1, 1}};
    EXPECT_EQ(highlights.mid(highlights.size() - 2), lastTwo) << highlights.size();

    // The highlight may move on as soon as the engine has decoded a verse, a moment before the
    // next file is fetched: give the last request the time to arrive.
    ScreenRig::waitFor(
        [&] { return firstRequests(server.requestedPaths().mid(probeRequests)).size() >= expected.size(); });
    const QStringList requested = firstRequests(server.requestedPaths().mid(probeRequests));
    ASSERT_GE(requested.size(), expected.size()) << requested.join(" ").toStdString();
    EXPECT_EQ(requested.mid(0, expected.size()), expected) << requested.join(" ").toStdString();
    EXPECT_FALSE(app.messageBanner()->isVisible()) << app.messageBanner()->text().toStdString();
    EXPECT_EQ(app.pager().currentPage(), kFirstPage + 1);
}

} // namespace
} // namespace lumara
