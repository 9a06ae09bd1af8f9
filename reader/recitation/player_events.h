#pragma once

#include "reader/pages/verse_location_loader.h"
#include "reader/platform/audio/player_reports.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <optional>

namespace lumara {

class PlaylistEditor;
struct RecitationContext;

// Keeps the shared reader state in step with the player's reports (track, locationIndex,
// isPlaying), turns the page when its last verse has been recited, and re-aligns the player
// with a page whose verse locations have just been loaded.
class PlayerEvents : public QObject {
    Q_OBJECT
public:
    PlayerEvents(const RecitationContext &context, PlaylistEditor &editor);

    // Attaches the playlist (a PlayerException is ignored, any other failure ends here),
    // follows the player's reports (starting from the values the player holds now), makes realign() the loader's last
    // step, and in "hafs" loads the current page with PlayerRestart::carryRecitationOver.
    QCoro::Task<> init(VerseLocationLoader &loader);

    // The step that ends every page load, by the load's restart:
    //   carryRecitationOver: rebuild; an active recitation moves to the page's first entry (its
    //        last one after a backward step) and plays on if the player was playing; otherwise
    //        the player stands at item 0 and nothing is highlighted.
    //   keepPlaylistRestartVerse: keep the playlist, redraw the highlight, restart the current item.
    //   rebuildAtFirstVerse: rebuild and stand at item 0.
    //   rebuildOnly: rebuild only.
    // A load that carries a chapter jump instead rebuilds and stands at the first item of the
    // chapter's first entry, highlighting it and playing there when a verse was highlighted.
    // After each wait, a step whose load a later one overtook ends with Superseded.
    QCoro::Task<> realign(PageLoad load);

    // Highlights entry k and waits for the player to stand at its first item.
    QCoro::Task<> updateLocationAndSeek(int entry);

    void currentItemReported(std::optional<int> item);
    void playingReported(bool playing);
    void playerStateReported(PlayerStateReport report);

private:
    // The playlist played to its end: the page turns after its last verse, or the highlight
    // goes (and at the end of the book the player stops and rewinds).
    void playlistCompleted();
    // An in-place playlist edit ended: an end of the playlist met during it is dealt with now.
    void editEnded();
    QCoro::Task<> realignToPage(PageLoad load);
    QCoro::Task<> alignChapter(PageLoad load);
    // The steps that end a rebuild, run in its turn of the playlist edits, so that a step the
    // user asks for meanwhile (a long press) comes after them. Each first checks that its load
    // is still the newest.
    // An active recitation moves to entry `target` and plays on when it was playing.
    QCoro::Task<> carryOver(PageLoad load, int target, bool wasPlaying);
    // Nothing recited yet: stands at item 0, or plays from the first entry when the rebuild
    // stopped playback started while the page was loading.
    QCoro::Task<> standAtFirstItem(PageLoad load);
    // Stands at the chapter's first entry, marking it and playing there when a verse was
    // highlighted.
    QCoro::Task<> standAtChapter(PageLoad load, int firstEntry);

    const RecitationContext &_context;
    PlaylistEditor &_editor;
    // Set by init: the loader whose loads this re-aligns.
    const VerseLocationLoader *_loader = nullptr;
    bool _completedDuringEdit = false;
};

} // namespace lumara
