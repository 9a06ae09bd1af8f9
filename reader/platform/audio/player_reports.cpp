/*
 * Turns the player's state and errors into single lines of text.
 */
#include "reader/platform/audio/player_reports.h"

namespace lumara {

const char *processingStateName(ProcessingState state)
{
    switch (state) {
        case ProcessingState::idle:
            return "idle";
        case ProcessingState::loading:
            return "loading";
        case ProcessingState::buffering:
            return "buffering";
        case ProcessingState::ready:
            return "ready";
        case ProcessingState::completed:
            return "completed";
    }
    // Reached for a value outside the enum. The switch has no default case, so compilers can warn
    // when a new state is not handled.
    return "unknown";
}

QString indexReportLine(std::optional<int> index)
{
    return index ? QStringLiteral("index %1").arg(*index) : QStringLiteral("index none");
}

QString playingReportLine(bool playing)
{
    return playing ? QStringLiteral("playing true") : QStringLiteral("playing false");
}

QString stateReportLine(ProcessingState state)
{
    return QStringLiteral("state %1").arg(QLatin1String(processingStateName(state)));
}

QString errorReportLine(const PlaybackError &error)
{
    // The cause is put in last, so a "%1" inside it stays as it is.
    return QStringLiteral("error %1 %2").arg(error.index).arg(error.cause);
}

} // namespace lumara
