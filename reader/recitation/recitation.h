#pragma once

#include "reader/recitation/player_events.h"
#include "reader/recitation/playlist_editor.h"
#include "reader/recitation/recitation_context.h"
#include "reader/recitation/transport_controls.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace lumara {

class VerseLocationLoader;

// Recitation of the current page: the playlist, the reaction to the player's reports, the
// re-alignment after page loads, the repeat control and the transport controls, all built on
// one context. Everything runs on the UI thread.
class Recitation {
public:
    explicit Recitation(RecitationContext context);
    Recitation(const Recitation &) = delete;
    Recitation &operator=(const Recitation &) = delete;

    // Attaches the playlist, subscribes to the player's reports, becomes the loader's
    // re-alignment, then in "hafs" loads the current page (PlayerRestart::yes) and waits for it.
    QCoro::Task<> init(VerseLocationLoader &loader);

    // Highlights the entry and waits for the player to stand at its first item.
    QCoro::Task<> updateLocationAndSeek(int entry);
    // The repeat control: the count goes 1, 2, ..., 7, 1; the playlist follows in place.
    QCoro::Task<> repetitionStep();

    void previousVerse() { controls_.previousVerse(); }
    void playPause() { controls_.playPause(); }
    QCoro::Task<> stop() { return controls_.stop(); }
    void nextVerse() { controls_.nextVerse(); }
    QCoro::Task<> chooseReciter(QString displayName) { return controls_.chooseReciter(std::move(displayName)); }
    // Starts or resumes playback of the current item.
    QCoro::Task<> play();

    const RecitationContext &context() const { return context_; }

private:
    RecitationContext context_;
    PlaylistEditor editor_{context_};
    PlayerEvents events_{context_, editor_};
    TransportControls controls_{context_, editor_};
};

} // namespace lumara
