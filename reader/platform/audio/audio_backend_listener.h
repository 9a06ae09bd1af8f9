#pragma once

#include "reader/platform/audio/playback_failure.h"

#include <QString>
#include <QtGlobal>

namespace lumara {

// What a sound engine tells the player about the items it plays, always on the UI thread.
// Items are named by their PlaylistItem id, so that a notice that crosses an edit of the
// playlist still names the right item; the player ignores notices about items that are no
// longer current.
class AudioBackendListener {
public:
    virtual ~AudioBackendListener() = default;

    // The item's audio is open and flows (or stands ready while paused).
    virtual void itemStarted(quint64 itemId) = 0;
    // The item played to its end. The engine has already gone on to the next item it holds.
    virtual void itemEnded(quint64 itemId) = 0;
    // The item could not be played (network, certificate, missing file, bad data).
    virtual void itemFailed(quint64 itemId, const PlaybackFailure &failure) = 0;
    // Playback waits for data (true) or has enough again (false).
    virtual void bufferingChanged(bool buffering) = 0;
};

} // namespace lumara
