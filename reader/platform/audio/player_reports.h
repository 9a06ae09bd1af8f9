#pragma once

#include "reader/platform/audio/playback_failure.h"

#include <QString>
#include <optional>

namespace lumara {

// How far the player is with its current item.
//   idle: nothing loaded (no source, stopped, or after a failure)
//   loading: the current item is being opened
//   buffering: playback waits for data
//   ready: the current item's audio is flowing (or paused, ready to flow)
//   completed: the last item of the playlist has finished
enum class ProcessingState { idle, loading, buffering, ready, completed };

// The playing flag together with the processing state.
struct PlayerStateReport {
    bool playing = false;
    ProcessingState processingState = ProcessingState::idle;

    friend bool operator==(const PlayerStateReport &, const PlayerStateReport &) = default;
};

// A failure of one item while playing (AudioPlayer::playbackFailed).
struct PlaybackError {
    int index = -1;
    QString cause;
    PlaybackFailureKind kind = PlaybackFailureKind::other;
};

// Lower-case name of a processing state ("idle", "loading", ...).
const char *processingStateName(ProcessingState state);

// One report as a line of text, as the play probe prints it and tests record it:
// "index N" / "index none", "playing true|false", "state NAME", "error N CAUSE".
QString indexReportLine(std::optional<int> index);
QString playingReportLine(bool playing);
QString stateReportLine(ProcessingState state);
QString errorReportLine(const PlaybackError &error);

} // namespace lumara
