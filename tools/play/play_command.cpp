// lumara-tool play: plays addresses as one playlist through the audio engine and prints every
// report of the player, one line each, in order.

#include "reader/platform/audio/audio_player.h"
#include "tools/tool_command.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <cstdio>
#include <memory>

namespace lumara::tool {

namespace {

// Flushed at once because stdout is block-buffered when it goes to a pipe or a file, and the
// reports would otherwise appear long after the events they tell of.
void printLine(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Attaches the playlist and starts playback at the speed asked; a failure ends the loop with
// exit code 1.
QCoro::Task<> start(AudioPlayer *player, ConcatenatingPlaylist *playlist, QList<PlaylistItem> items, double speed,
                    QEventLoop *loop)
{
    // Each step waits for the one before: the speed is set and the playlist filled before the
    // player gets the playlist, and playing comes last. A throw from any step skips the rest and
    // lands in the one handler below. The player, playlist and loop are held as pointers and must
    // outlive the coroutine; the items are its own.
    try {
        co_await player->setSpeed(speed);
        co_await playlist->addAll(std::move(items));
        co_await player->setAudioSource(*playlist);
        co_await player->play();
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "play: %s\n", failure.what());
        loop->exit(1);
    }
}

int runPlay(const QCommandLineParser &arguments)
{
    const QString output = arguments.value(QStringLiteral("output"));
    const QStringList addresses = arguments.positionalArguments();
    if (addresses.isEmpty())
        return usageError("play", QStringLiteral("at least one URL is needed"));
    double speed = 1.0;
    if (arguments.isSet(QStringLiteral("speed"))) {
        bool parsed = false;
        speed = arguments.value(QStringLiteral("speed")).toDouble(&parsed);
        // Both limits are allowed. Without --speed the 1.0 above stands and no check runs.
        if (!parsed || speed < AudioPlayer::kLeastSpeed || speed > AudioPlayer::kMostSpeed)
            return usageError("play",
                              QStringLiteral("--speed takes a number from %1 to %2")
                                  .arg(AudioPlayer::kLeastSpeed)
                                  .arg(AudioPlayer::kMostSpeed));
    }
    ItemPause pause;
    if (arguments.isSet(QStringLiteral("pause-after"))) {
        bool ok = false;
        const double seconds = arguments.value(QStringLiteral("pause-after")).toDouble(&ok);
        if (!ok || seconds < 0 || seconds > 60)
            return usageError("play", QStringLiteral("--pause-after takes seconds from 0 to 60"));
        // Rounds to the nearest millisecond: 0.25 becomes 250, and 0.0006 becomes 1 instead of
        // being cut to 0. The limit of 60 seconds keeps the value at 60000 or less, well within an
        // int.
        pause.fixedMs = int(seconds * 1000.0 + 0.5);
    }
    // The choice of output travels through the process environment, so it is put there before
    // createDefault builds the player. Without --output, a value already in the environment stays
    // as it is.
    if (!output.isEmpty())
        qputenv("LUMARA_AUDIO_OUTPUT", output.toUtf8());

    std::unique_ptr<AudioPlayer> player = AudioPlayer::createDefault();
    // An engine that failed to start is reported before any loop runs, with exit code 1.
    if (player->engineFailure()) {
        std::fprintf(stderr, "play: %s\n", qPrintable(*player->engineFailure()));
        return 1;
    }

    QEventLoop loop;
    // Empty at first, so the first state is printed whatever it is.
    std::optional<ProcessingState> lastState;
    QObject::connect(player.get(), &AudioPlayer::currentIndexReported, &loop,
                     [](std::optional<int> index) { printLine(indexReportLine(index)); });
    QObject::connect(player.get(), &AudioPlayer::playingChanged, &loop,
                     [](bool playing) { printLine(playingReportLine(playing)); });
    QObject::connect(player.get(), &AudioPlayer::playerStateChanged, &loop, [&](PlayerStateReport report) {
        // The report can change while its processing state does not; such repeats are dropped, and
        // each line printed here marks a real change of that state.
        if (report.processingState == lastState)
            return;
        lastState = report.processingState;
        printLine(stateReportLine(report.processingState));
        // The normal end of the command: the playlist has played through.
        if (report.processingState == ProcessingState::completed)
            loop.exit(0);
    });
    // Prints the error among the other reports on stdout, where it keeps its place in the order,
    // and ends the loop with 1.
    QObject::connect(player.get(), &AudioPlayer::playbackFailed, &loop, [&](PlaybackError error) {
        printLine(errorReportLine(error));
        loop.exit(1);
    });

    QList<PlaylistItem> items;
    // The same pause goes to each address, in the order of the command line.
    for (const auto &address : addresses)
        items << makePlaylistItem(address, pause);
    // The player is given this playlist by reference. The explicit player.reset() below destroys
    // the player while the playlist still exists; left to the end of the scope, the playlist would
    // go first.
    ConcatenatingPlaylist playlist;
    // Started from inside the loop, so that a failure at once still ends it.
    QMetaObject::invokeMethod(
        &loop, [&] { start(player.get(), &playlist, std::move(items), speed, &loop); }, Qt::QueuedConnection);
    const int exitCode = loop.exec();

    // Cuts the reports off before the player is destroyed, so that its shutdown prints no further
    // lines.
    QObject::disconnect(player.get(), nullptr, &loop, nullptr);
    // Destroying the player closes the engine at once, which also completes a PCM file.
    player.reset();
    return exitCode;
}

const ToolCommand playCommand(
    "play", "play addresses as one playlist and print the player's reports",
    {{QStringLiteral("output"), QStringLiteral("the audio output: null, or pcm:FILE (default: the system's)"),
      QStringLiteral("null|pcm:FILE")},
     {QStringLiteral("speed"), QStringLiteral("the speed of playback, 0.5 to 2, the voice at its pitch (default: 1)"),
      QStringLiteral("X")},
     {QStringLiteral("pause-after"),
      QStringLiteral("seconds of silence after each address, timed by the engine (default: none)"),
      QStringLiteral("SECONDS")}},
    {{"urls", "the addresses to play, in order", "URL..."}}, runPlay);

} // namespace

} // namespace lumara::tool
