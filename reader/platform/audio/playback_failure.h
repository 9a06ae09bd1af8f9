#pragma once

#include <QString>

namespace lumara {

// Why an item could not be played, as far as the player can tell.
enum class PlaybackFailureKind {
    noConnection,       // the server cannot be reached, or the connection broke off
    slowConnection,     // data stopped coming, or came slower than the audio plays
    serverError,        // the server answered with an error or with something that is not the file
    fileMissing,        // the server has no such file (404, 410)
    certificateRefused, // the server's certificate was not trusted
    unplayable,         // the file arrived but cannot be decoded, or could not be opened
    soundOutput,        // no sound device could be opened
    engineUnavailable,  // the sound engine could not be started
    other,
};

// A failure with its technical cause: what happened, in the words of the layer that saw it.
struct PlaybackFailure {
    PlaybackFailureKind kind = PlaybackFailureKind::other;
    QString cause;
};

} // namespace lumara
