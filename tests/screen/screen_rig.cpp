/*
 * Builds the reader screen for the screen tests, waits for it to be ready and takes it down again,
 * with helpers for waiting, clicking and reading pixels. The constructor stores page and fit
 * before it creates the app, then returns once the window is exposed and the first entries have
 * been waited for.
 */
#include "screen_rig.h"

#include "tiny_book.h"
#include "support/wait_for.h"

#include "reader/pages/page_item.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTest>

namespace lumara {

ScreenRig::ScreenRig(std::int64_t page, ViewFit fit, QSize size)
{
    setting.page = page;
    setting.viewFit = fit;

    ReaderEnvironment environment;
    environment.assetsFolder = TinyBook::folder();
    environment.audioBase = QStringLiteral("https://audio.test/");
    environment.createPlayer = [this](const ReaderEnvironment &) {
        auto backend = std::make_unique<FakeAudioBackend>();
        // The player takes ownership of the backend, so this plain pointer is valid only while
        // that player lives.
        fake = backend.get();
        return std::make_unique<AudioPlayer>(std::move(backend));
    };
    app = std::make_unique<QuranApp>(setting, state, environment);
    app->resize(size);
    app->show();
    if (!QTest::qWaitForWindowExposed(app.get()))
        throw std::runtime_error("the screen was not shown");
    app->activateWindow();
    // Keyboard shortcuts need an active window; the offscreen platform may not activate one.
    (void)QTest::qWaitForWindowActive(app.get());
    // _init loads the first page's entries.
    waitFor([this] { return state.entryCount() == TinyBook::kEntriesPerPage; });
    settle();
}

ScreenRig::~ScreenRig()
{
    // Queued work runs first while the app still exists, then again after it is gone, when the
    // setting and state it was given are still alive.
    settle();
    app.reset();
    settle();
}

bool ScreenRig::waitFor(const std::function<bool()> &condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}

void ScreenRig::settle()
{
    testing::runQueued();
}

bool ScreenRig::waitForPageImage() const
{
    return waitFor([this] {
        // Looked up afresh at each check, because the page may change during the wait and its item
        // may not exist yet.
        const PageItem *item = pager().pageItem(pager().currentPage());
        return item && item->imageReady();
    });
}

void ScreenRig::tapPage()
{
    // In the default window this is (200, 400), the middle of a page that spans 100 to 700 down.
    QTest::mouseClick(&pager(), Qt::LeftButton, {}, QPoint(kWidth / 2, kHeight / 2));
    settle();
}

QImage ScreenRig::grab() const
{
    return app->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QColor paintedOverWhite(QWidget *widget, QPoint point)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // DrawChildren without DrawWindowBackground leaves the widget's background unfilled, so white
    // shows through wherever nothing is painted.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.pixelColor(point);
}

} // namespace lumara
