// lumara: the one process of the reader. It opens the main window, runs the reader in it and
// ends when the window is closed. A reader started while another runs on the same preferences
// hands its request (a page, a verse) to that one, which comes to the front, and ends.
#include "reader/start/assets_location.h"
#include "reader/start/command_line.h"
#include "reader/start/reader_start.h"
#include "reader/start/single_instance.h"
#include "reader/start/start_view.h"
#include "reader/start/termination_signals.h"
#include "reader/start/window_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMainWindow>
#include <QScreen>
#include <algorithm>
#include <cstdio>

namespace {

// Read before main, as early as the program's own code runs.
const lumara::ProcessClock processClock = lumara::ProcessClock::startedNow();

QSize initialWindowSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return lumara::firstStartSize(screen ? screen->availableSize() : QSize(800, 600));
}

QStringList argumentList(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// The page the command line asks for, as an index; nullopt for none (or a verse not found,
// said on stderr).
std::optional<int> askedPage(const lumara::CommandLine &line)
{
    if (line.pageIndex || !line.chapter)
        return line.pageIndex;
    const std::optional<int> page = lumara::pageIndexOfVerse(lumara::findAssetsFolder(), *line.chapter, *line.verse);
    if (!page) {
        std::fprintf(stderr, "lumara: chapter %d has no verse %d\n", *line.chapter, *line.verse);
        std::fflush(stderr);
    }
    return page;
}

void bringToFront(QWidget &window)
{
    if (window.isMinimized())
        window.showNormal();
    window.raise();
    window.activateWindow();
}

} // namespace

// Whether the command line holds a word in the form of Qt's own options (-qwindowgeometry,
// -platform, -style, ...): one dash and a long name.
bool mayHoldQtOptions(const QStringList &arguments)
{
    return std::any_of(arguments.begin() + 1, arguments.end(), [](const QString &argument) {
        return argument.size() > 2 && argument.startsWith(QLatin1Char('-'))
            && !argument.startsWith(QLatin1String("--"));
    });
}

// Prints what the command line answers by itself; returns its exit status.
int answer(const lumara::CommandLine &line)
{
    std::fputs(qPrintable(line.output), *line.exitStatus == 0 ? stdout : stderr);
    return *line.exitStatus;
}

int main(int argc, char **argv)
{
    // Before the application, which needs a display: --help, --version and a wrong command line
    // need none. Qt's own options are known only to the application, which takes them out of
    // the command line; one they may make wrong is read again after it.
    const QStringList arguments = argumentList(argc, argv);
    lumara::CommandLine line = lumara::parseCommandLine(arguments);
    if (line.exitStatus && (*line.exitStatus == 0 || !mayHoldQtOptions(arguments)))
        return answer(line);

    QApplication app(argc, argv);
    if (line.exitStatus) {
        line = lumara::parseCommandLine(QCoreApplication::arguments());
        if (line.exitStatus)
            return answer(line);
    }
    QApplication::setApplicationName(QStringLiteral("lumara"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lumara"));
    QGuiApplication::setDesktopFileName(QStringLiteral("lumara"));
    if (lumara::SingleInstance::passOn(line.message()))
        return 0;
    lumara::SingleInstance instance;
    if (!instance.listen()) {
        std::fprintf(stderr, "lumara: cannot listen on %s; a reader started later opens a window of its own\n",
                     qPrintable(lumara::SingleInstance::socketPath()));
        std::fflush(stderr);
    }

    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("lumara"), QIcon(QStringLiteral(":/lumara.svg"))));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lumara"));
    window.resize(initialWindowSize());
    // The reader may give the window the size and position it had last time: before it shows.
    lumara::StartView *view = lumara::startReader(window, processClock);
    if (const std::optional<int> page = askedPage(line))
        view->showPage(*page);
    QObject::connect(&instance, &lumara::SingleInstance::requested, &window,
                     [&window, view](const QByteArray &message) {
                         bringToFront(window);
                         if (const std::optional<int> page = askedPage(lumara::CommandLine::fromMessage(message)))
                             view->showPage(*page);
                     });
    lumara::TerminationSignals termination;
    QObject::connect(&termination, &lumara::TerminationSignals::received, &window, &QWidget::close);
    window.show();
    // Closing the only window quits the application (quitOnLastWindowClosed).
    return app.exec();
}
