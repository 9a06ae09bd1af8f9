#pragma once

#include "reader/platform/audio/audio_player.h"

#include <QStringList>
#include <optional>

namespace lumara::testing {

// Records a player's reports as lines, in the order they are emitted: every current index,
// playing flag and error, and the processing state whenever it changes. Errors are recorded
// as "error N CAUSE", or as "error N" with the cause kept in `causes` when the causes vary
// (they quote the sound engine's own messages).
class ReportLog {
public:
    enum class ErrorLines { withCause, indexOnly };

    explicit ReportLog(AudioPlayer &player, ErrorLines errorLines = ErrorLines::withCause)
    {
        QObject::connect(&player, &AudioPlayer::currentIndexReported, &_receiver,
                         [this](std::optional<int> index) { _lines << indexReportLine(index); });
        QObject::connect(&player, &AudioPlayer::playingChanged, &_receiver,
                         [this](bool playing) { _lines << playingReportLine(playing); });
        QObject::connect(&player, &AudioPlayer::playerStateChanged, &_receiver, [this](PlayerStateReport report) {
            if (report.processingState != _lastState)
                _lines << stateReportLine(report.processingState);
            _lastState = report.processingState;
        });
        QObject::connect(&player, &AudioPlayer::playbackFailed, &_receiver, [this, errorLines](PlaybackError error) {
            if (errorLines == ErrorLines::withCause) {
                _lines << errorReportLine(error);
                return;
            }
            _lines << QStringLiteral("error %1").arg(error.index);
            causes << error.cause;
        });
    }

    const QStringList &lines() const { return _lines; }
    bool contains(const QString &line) const { return _lines.contains(line); }
    // The lines recorded since the last call.
    QStringList take() { return std::exchange(_lines, {}); }
    // The lines that are among the given ones, in order (to check a subsequence).
    QStringList only(const QStringList &wanted) const
    {
        QStringList kept;
        for (const auto &line : _lines) {
            if (wanted.contains(line))
                kept << line;
        }
        return kept;
    }

    QStringList causes;

private:
    QStringList _lines;
    std::optional<ProcessingState> _lastState;
    QObject _receiver; // the connections end with the log
};

} // namespace lumara::testing
