#pragma once

#include "reader/platform/audio/playback_failure.h"

#include <QString>
#include <exception>

namespace lumara {

// What went wrong, in the terms the reader speaks to people in.
enum class FailureCause {
    noConnection,
    slowConnection,
    serverError,
    fileMissing,
    certificateRefused,
    unplayable,
    soundOutput,
    audioEngine,
    missingAsset,
    damagedAsset,
    preferencesNotSaved,
    preferencesSetAside,
    unknown,
};

// A short Arabic sentence saying what happened and what to do about it. It names no internal
// step and quotes no technical text: that goes behind the message's details.
QString plainSentence(FailureCause cause);

FailureCause causeOf(PlaybackFailureKind kind);
// The cause of an error nobody awaited, from its type; unknown for none.
FailureCause causeOf(const std::exception_ptr &error);

// The message for a refused audio server setting: the value refused and the server used
// instead, each kept left to right within the Arabic sentence.
QString refusedAudioBaseSentence(const QString &refused, const QString &used);

} // namespace lumara
