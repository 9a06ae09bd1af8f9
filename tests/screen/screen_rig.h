#pragma once

#include "fake_audio_backend.h"
#include "support/eventually.h"
#include "support/temporary_preferences.h"

#include "reader/pages/quran_page_view.h"
#include "reader/platform/audio/audio_player.h"
#include "reader/screen/quran_app.h"
#include "reader/screen/quran_app_state.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <functional>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace lumara {

// The reader screen on the tiny book, with the fake sound engine and preferences in a
// temporary file, shown as a 400 x 800 window (the 400 x 600 page sits 100 pixels below the
// top, under neither bar).
class ScreenRig {
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 800;

    // The window's size may be other than 400 x 800, and pages fitted whole.
    explicit ScreenRig(std::int64_t page = 0, ViewFit fit = ViewFit::width, QSize size = QSize(kWidth, kHeight));
    ~ScreenRig();

    // Waits (running the event loop) until the condition holds; false after the timeout.
    static bool waitFor(const std::function<bool()> &condition, int milliseconds = 5000);
    // Runs what is queued now (see testing::runQueued); waits for no other thread.
    static void settle();

    QuranPageView &pager() const { return app->pager(); }
    AudioPlayer &player() const { return app->appState().player(); }
    // Waits until the page shown is painted with its image.
    bool waitForPageImage() const;
    // A left click in the middle of the page.
    void tapPage();
    QImage grab() const;

    testing::TemporaryPreferences preferences;
    Setting setting;
    ReaderState state;
    FakeAudioBackend *fake = nullptr;
    std::unique_ptr<QuranApp> app;
};

// Runs the event loop until the task has completed; returns its value or throws its error.
template<typename T>
T awaitTask(QCoro::Task<T> task)
{
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    auto run = [&]() -> QCoro::Task<> {
        try {
            value = co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    run();
    ScreenRig::waitFor([&] { return done; }, 10000);
    if (error)
        std::rethrow_exception(error);
    if (!value)
        throw std::runtime_error("the task did not complete");
    return *value;
}

inline void awaitTask(QCoro::Task<> task)
{
    awaitTask([](QCoro::Task<> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    }(std::move(task)));
}

// The colour a widget paints over a white surface at a point of its own.
QColor paintedOverWhite(QWidget *widget, QPoint point);

} // namespace lumara
