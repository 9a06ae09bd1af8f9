#include "reader/start/window_geometry_keeper.h"

#include "reader/platform/detached.h"
#include "reader/platform/preference_keys.h"
#include "reader/platform/preferences_store.h"
#include "reader/platform/reader_error.h"
#include "reader/start/start_log.h"

#include "reader/start/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace lumara {

WindowGeometryKeeper::WindowGeometryKeeper(QWidget &window) : QObject(&window), _window(window)
{
    _saveTimer.setSingleShot(true);
    _saveTimer.setInterval(kSaveDelayMilliseconds);
    connect(&_saveTimer, &QTimer::timeout, this, [this] { runDetached(save(), QStringLiteral("window geometry")); });
    runDetached(restore(), QStringLiteral("window geometry"));
    window.installEventFilter(this);
}

bool WindowGeometryKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &_window)
        return false;
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // The window placing itself before it is shown (the restore among it) is no change.
            if (_window.isVisible())
                _saveTimer.start();
            break;
        case QEvent::Close:
            _saveTimer.stop();
            runDetached(save(), QStringLiteral("window geometry"));
            break;
        default:
            break;
    }
    return false;
}

QCoro::Task<> WindowGeometryKeeper::restore()
{
    std::optional<QString> stored;
    try {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::open();
        stored = store->textValue(preferences::kWindowGeometry);
    } catch (const ReaderError &) {
        // Without preferences the window opens at the size it was given.
    }
    if (!stored)
        co_return;
    // Junk decodes to bytes that restoreGeometry refuses, or (a value cut short) reads as a
    // window too small to have been sized by hand: tried on a stand-in first.
    const QByteArray geometry = QByteArray::fromBase64(stored->toLatin1());
    QWidget standIn;
    if (!standIn.restoreGeometry(geometry) || standIn.width() < kLeastSide || standIn.height() < kLeastSide)
        co_return;
    _window.restoreGeometry(geometry);
    // Saved on another arrangement of screens: the window comes onto these, no larger than
    // the free area of its screen.
    if (_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        co_return;
    QList<QRect> available;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        available.append(primary->availableGeometry());
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            available.append(screen->availableGeometry());
    const QRect placed = placedOnScreens(_window.geometry(), available);
    if (placed != _window.geometry())
        _window.setGeometry(placed);
}

QCoro::Task<> WindowGeometryKeeper::save()
{
    const QString geometry = QString::fromLatin1(_window.saveGeometry().toBase64());
    try {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::open();
        co_await store->setText(preferences::kWindowGeometry, geometry);
    } catch (const ReaderError &failure) {
        // Said once: the window may move many times over an unwritable file.
        static bool said = false;
        if (!said) {
            said = true;
            qCWarning(startLog, "the window's size and position are not kept: %s", qPrintable(failure.message()));
        }
    }
}

} // namespace lumara
