#pragma once

#include "reader/pages/page_navigator.h"
#include "reader/recitation/page_change_handler.h"
#include "reader/recitation/player_events.h"
#include "reader/recitation/playlist_editor.h"
#include "reader/recitation/recitation_context.h"
#include "reader/recitation/study_plan.h"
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
    // playlist edits asked for before have ended and the page's items are there
    // (PlaylistEditor::afterEditsOnThisPage); nothing when the playlist then holds no such
    // entry.
    QCoro::Task<> updateLocationAndSeek(int entry);
    // The repeat control: the count goes 1, 2, ..., 7, 1; the playlist follows in place.
    QCoro::Task<> repetitionStep();
    // Sets the count (brought within 1..7); the playlist follows in place.
    QCoro::Task<> setRepetitionCount(int count);

    void previousVerse() { _controls.previousVerse(); }
    // Pauses or plays; with a range set whose recitation has not begun (or was stopped),
    // play starts its first pass at its first verse.
    void playPause();
    QCoro::Task<> stop()
    {
        _events.cancelPassStart();
        return _controls.stop();
    }
    void nextVerse() { _controls.nextVerse(); }
    QCoro::Task<> chooseReciter(QString displayName) { return _controls.chooseReciter(std::move(displayName)); }
    // A reading change ends the recitation: nothing is highlighted, and playback a rebuild in
    // progress stopped does not go on after it.
    void endForReadingChange();
    // Starts or resumes playback of the current item.
    QCoro::Task<> play();

    // The study recitation. Each change that the playlist shows (the range's end, the pauses)
    // rebuilds it in place: the highlighted verse is recited again from its start, playing
    // on when it played.
    // Sets the range (nullopt clears it) and the number of passes (1..99, 0 without end).
    QCoro::Task<> setRange(std::optional<VerseRange> range, int passes);
    QCoro::Task<> setPause(PauseRule rule);
    // Sets the stop point; the sleep timer starts now for the plan's sleep minutes.
    void setStopPoint(StopPoint point, int sleepMinutes);
    // Starts the first pass of the range at its first verse.
    void playRange();
    // What the sleep timer does when it runs out (the timer itself takes minutes).
    void sleepTimerRanOut() { _events.sleepTimerRanOut(); }

    const RecitationContext &context() const { return _context; }

private:
    // Rebuilds the playlist for the plan as it is now and stands again at the highlighted verse.
    QCoro::Task<> rebuildInPlace();
    // After the rebuild: the recitation stands at the entry again (the range's last one when it
    // ends before), playing on when it played.
    QCoro::Task<> standAgainAt(int entry);
    // The step of updateLocationAndSeek, run on the page it was asked for.
    QCoro::Task<> seekToEntry(int entry);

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
