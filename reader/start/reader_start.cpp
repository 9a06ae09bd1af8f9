#include "reader/start/reader_start.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/platform/audio/deferred_audio_backend.h"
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
#include <QPointer>
#include <QTimer>

namespace lumara {

namespace {

// The sound engine is made this long after the reader is shown should its page not be painted
// before.
constexpr int kLatestEngineStartMilliseconds = 2000;

} // namespace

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
    // The sound engine (libmpv, its TLS set-up) is made once the first page is painted, not
    // before it; what the player asks of it until then waits for it.
    auto engine = std::make_shared<QPointer<DeferredAudioBackend>>();
    environment.createPlayer = [engine](const ReaderEnvironment &configured) {
        auto deferred = std::make_unique<DeferredAudioBackend>([cacheBytes = configured.verseCacheBytes] {
            std::optional<QString> failure;
            std::unique_ptr<AudioBackend> made = AudioPlayer::createDefaultEngine(cacheBytes, failure);
            if (failure)
                reportServiceFailure(QStringLiteral("audio playback"), *failure);
            return made;
        });
        *engine = deferred.get();
        return std::make_unique<AudioPlayer>(std::move(deferred));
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

    auto output = FirstPaintReporter::Output::none;
    if (qEnvironmentVariableIsSet("LUMARA_REPORT_FIRST_PAINT"))
        output = qEnvironmentVariable("LUMARA_REPORT_FIRST_PAINT") == QLatin1String("quit")
            ? FirstPaintReporter::Output::printAndQuit
            : FirstPaintReporter::Output::print;
    auto watchPager = [view, processClock, output, engine](ReaderRoot *root) {
        const auto makeEngine = [engine] {
            if (*engine)
                (*engine)->makeEngine();
        };
        auto *reporter = new FirstPaintReporter(root->app().pager(), processClock, output, view);
        QObject::connect(reporter, &FirstPaintReporter::firstPagePainted, view, makeEngine, Qt::QueuedConnection);
        // A window that is not painted (started minimized) gets its engine all the same.
        QTimer::singleShot(kLatestEngineStartMilliseconds, view, makeEngine);
    };
    if (view->root())
        watchPager(view->root());
    else
        QObject::connect(view, &StartView::readerShown, view, watchPager);
    return view;
}

} // namespace lumara
