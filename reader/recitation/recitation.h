#pragma once

#include "reader/pages/page_navigator.h"
#include "reader/recitation/page_change_handler.h"
#include "reader/recitation/player_events.h"
#include "reader/recitation/playlist_editor.h"
#include "reader/recitation/recitation_context.h"
#include "reader/recitation/transport_controls.h"
#include "reader/recitation/verse_location_loader.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace lumara {

// Recitation of the current page: the page changes and the page loads they start, the
// playlist, the reaction to the player's reports, the re-alignment after page loads, the
// repeat control and the transport controls, all built on one context. Everything runs on the
// UI thread.
class Recitation {
public:
    explicit Recitation(RecitationContext context);
    Recitation(const Recitation &) = delete;
    Recitation &operator=(const Recitation &) = delete;

    // Attaches the playlist, connects to the player's reports, then starts re-aligning page
    // loads: in "hafs" loads the current page (PlayerRestart::carryRecitationOver) and waits
    // for it.
    QCoro::Task<> init();

    // What follows the pager's reports (PageChangeHandler::follow connects them).
    PageChangeHandler &pageChanges() { return _pageChanges; }
    VerseLocationLoader &loader() { return _loader; }

    // Highlights the entry and waits for the player to stand at its first item, once the
    // playlist edits asked for before have ended; nothing when the playlist then holds no
    // such entry.
    QCoro::Task<> updateLocationAndSeek(int entry);
    // The repeat control: the count goes 1, 2, ..., 7, 1; the playlist follows in place.
    QCoro::Task<> repetitionStep();
    // Sets the count (brought within 1..7); the playlist follows in place.
    QCoro::Task<> setRepetitionCount(int count);

    void previousVerse() { _controls.previousVerse(); }
    void playPause() { _controls.playPause(); }
    QCoro::Task<> stop() { return _controls.stop(); }
    void nextVerse() { _controls.nextVerse(); }
    QCoro::Task<> chooseReciter(QString displayName) { return _controls.chooseReciter(std::move(displayName)); }
    // A reading change ends the recitation: nothing is highlighted, and playback a rebuild in
    // progress stopped does not go on after it.
    void endForReadingChange();
    // Starts or resumes playback of the current item.
    QCoro::Task<> play();

    const RecitationContext &context() const { return _context; }

private:
    // The step of updateLocationAndSeek, run after the edits asked for before it.
    QCoro::Task<> seekIfStillShown(int entry, QList<int> chapters, QList<int> verses);

    RecitationContext _context;
    VerseLocationLoader _loader {_context.state, _context.assets, [&pager = _context.pager] {
                                     return pager.pageWidth();
                                 }};
    PlaylistEditor _editor {_context};
    PlayerEvents _events {_context, _editor, _loader};
    TransportControls _controls {_context, _editor};
    PageChangeHandler _pageChanges {_context, _loader, _events};
};

} // namespace lumara
