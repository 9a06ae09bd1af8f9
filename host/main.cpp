// lumara: the one process of the reader. It opens the main window, runs the reader in it and
// ends when the window is closed.
#include "reader/start/reader_start.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMainWindow>
#include <QScreen>

namespace {

// Read before main, as early as the program's own code runs.
const lumara::ProcessClock processClock = lumara::ProcessClock::startedNow();

// Portrait, about a page's proportions, never larger than the screen's free area.
QSize initialWindowSize()
{
    QSize size(620, 1000);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize available = screen->availableSize();
        size = size.boundedTo(QSize(available.width(), available.height() - 40));
    }
    return size;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lumara"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lumara"));
    QGuiApplication::setDesktopFileName(QStringLiteral("lumara"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("lumara"), QIcon(QStringLiteral(":/lumara.svg"))));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lumara"));
    window.resize(initialWindowSize());
    // The reader may give the window the size and position it had last time: before it shows.
    lumara::startReader(window, processClock);
    window.show();
    // Closing the only window quits the application (quitOnLastWindowClosed).
    return app.exec();
}
