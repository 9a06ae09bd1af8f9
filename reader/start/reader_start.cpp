#include "reader/start/reader_start.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/platform/preferences_store.h"
#include "reader/screen/mpris/media_player_service.h"
#include "reader/screen/quran_app.h"
#include "reader/screen/service_failure.h"
#include "reader/start/assets_location.h"
#include "reader/start/first_paint_reporter.h"
#include "reader/start/platform_services.h"
#include "reader/start/reader_root.h"
#include "reader/start/start_view.h"
#include "reader/start/window_geometry_keeper.h"

#include <QCoreApplication>
#include <QMainWindow>

namespace lumara {

void installLogFormat()
{
    qSetMessagePattern(QStringLiteral("%{if-category}lumara: %{endif}%{message}"));
}

StartView *startReader(QMainWindow &window, ProcessClock processClock)
{
    installLogFormat();
    installPlatformServices();
    ReaderEnvironment environment;
    environment.assetsFolder = findAssetsFolder();
    environment.createPlayer = [](const ReaderEnvironment &configured) {
        std::unique_ptr<AudioPlayer> player = AudioPlayer::createDefault(nullptr, configured.verseCacheBytes);
        if (player->engineFailure())
            reportServiceFailure(QStringLiteral("audio playback"), *player->engineFailure());
        return player;
    };
    new WindowGeometryKeeper(window);
    // The last preferences written (the page, the window's place at its close) reach the disk
    // before the program ends, while Qt is still whole.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &window, &PreferencesStore::resetShared);
    auto *view = new StartView(environment, &window);
    window.setCentralWidget(view);
    // Media keys and the desktop's media controls reach the reader once it is shown (the saved
    // page may already have been read).
    auto publish = [](ReaderRoot *root) {
        MediaPlayerService::publish(root->app());
    };
    if (view->root())
        publish(view->root());
    else
        QObject::connect(view, &StartView::readerShown, view, publish);

    if (qEnvironmentVariableIsSet("LUMARA_REPORT_FIRST_PAINT")) {
        const bool quit = qEnvironmentVariable("LUMARA_REPORT_FIRST_PAINT") == QLatin1String("quit");
        auto watchPager = [view, processClock, quit](ReaderRoot *root) {
            new FirstPaintReporter(root->app().pager(), processClock, quit, view);
        };
        if (view->root())
            watchPager(view->root());
        else
            QObject::connect(view, &StartView::readerShown, view, watchPager);
    }
    return view;
}

} // namespace lumara
