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
    // step, and in "hafs" loads the current page with PlayerRestart::yes.
    QCoro::Task<> init(VerseLocationLoader &loader);

    // The step that ends every page load, by the load's restart:
    //   yes: rebuild; an active recitation moves to the page's first entry (its last one after
    //        a backward step) and plays on if the player was playing; otherwise the player
    //        stands at item 0 and nothing is highlighted.
    //   no: keep the playlist, redraw the highlight, restart the current item.
    //   qiraatChanged: rebuild and stand at item 0.
    //   suraChanged: rebuild only.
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
    QCoro::Task<> realignToPage(PageLoad load);
    QCoro::Task<> alignChapter(PageLoad load);
    // After a rebuild that recites nothing yet: stands at item 0, or plays from the first
    // entry when the rebuild stopped playback started while the page was loading.
    QCoro::Task<> standAtFirstItem(PageLoad load);

    const RecitationContext &_context;
    PlaylistEditor &_editor;
    // Set by init: the loader whose loads this re-aligns.
    const VerseLocationLoader *_loader = nullptr;
};

} // namespace lumara
