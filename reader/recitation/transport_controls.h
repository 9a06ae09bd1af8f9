#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace lumara {

class PlaylistEditor;
struct RecitationContext;

// The actions of the player bar: verse steps within the page and across page boundaries,
// play/pause, stop and the choice of reciter. Verse steps move by entries: with a repetition
// count c above 1 they jump over the remaining copies of the current verse.
class TransportControls {
public:
    TransportControls(const RecitationContext &context, PlaylistEditor &editor);

    // At the first entry, turns back a page (and marks goingBack so the page's last entry is
    // recited next), except on the first page. Otherwise steps to the previous entry's first
    // item. Does nothing while nothing is highlighted or no item is current.
    void previousVerse();
    // At the last entry (or on a page without entries while nothing is highlighted), turns to
    // the next page. Otherwise steps to the next entry's first item. Does nothing while
    // nothing is highlighted or no item is current.
    void nextVerse();
    // Pauses when the player plays, plays otherwise.
    void playPause();
    // Stops, ends the recitation of a range, removes the highlight and goes back to one item per entry (to item 0 when
    // the count was above 1, to the start of the current item otherwise).
    QCoro::Task<> stop();
    // Selects the reciter of that display name, rebuilds the playlist and plays from the
    // player's current item. Throws RangeError for a name the catalogue does not have.
    QCoro::Task<> chooseReciter(QString displayName);

private:
    // Steps to the first item of the entry `step` (-1 or +1) entries away, unless nothing is
    // highlighted or no item is current.
    void stepEntry(int step);

    const RecitationContext &_context;
    PlaylistEditor &_editor;
};

} // namespace lumara
