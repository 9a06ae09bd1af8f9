#pragma once

#include "reader/recitation/verse_highlight.h"
#include "reader/recitation/verse_location_loader.h"
#include "reader/platform/audio/player_reports.h"
#include "reader/state/verse_counts.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>
#include <optional>

namespace lumara {

class PlaylistEditor;
struct RecitationContext;

// Keeps the shared reader state in step with the player's reports (track, locationIndex,
// isPlaying), turns the page when its last verse has been recited, and re-aligns the player
// with a page whose verse locations have just been loaded. With a range set, a pass ends
// where the playlist of the range's last page ends, and the next pass starts at the range's
// first verse; the recitation ends by itself at the plan's stop point.
class PlayerEvents : public QObject {
    Q_OBJECT
public:
    // Re-aligns the loads of `loader`.
    PlayerEvents(const RecitationContext &context, PlaylistEditor &editor, const VerseLocationLoader &loader);

    // Attaches the playlist (a PlayerException is ignored, any other failure ends here) and
    // follows the player's reports, starting from the values the player holds now.
    QCoro::Task<> attach();

    // The step that ends every page load (PageChangeHandler), by the load's restart:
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

    // Starts a pass of the range at its first verse, on its page (turned to when another is
    // shown), and plays; nothing without a range.
    void startPass();
    // A stop: a pass about to start on another page does not play there.
    void cancelPassStart() { _passStarting = false; }
    // Starts the sleep timer of the plan's length, or stops it.
    void startSleepTimer();
    void stopSleepTimer();
    // The sleep timer ran out: while playing, the recitation ends when the verse heard ends.
    void sleepTimerRanOut();
    // An item failed and the player stopped there: a verse the sleep timer let finish never
    // will, and the timer is spent.
    void itemFailed();

    void currentItemReported(std::optional<int> item);
    void playingReported(bool playing);
    void playerStateReported(PlayerStateReport report);

private:
    // The playlist played to its end: the page turns after its last verse, or the highlight
    // goes (and at the end of the book the player stops and rewinds). Nothing when the page
    // has changed since the playlist was built: the new page's load carries the recitation on.
    void playlistCompleted();
    // The item of entry `finished` ended and the next one, of entry `next`, started.
    void itemFinished(int finished, int next);
    // Whether the plan's stop point lies right after entry `entry` of the page.
    bool stopsAfter(int entry) const;
    // Ends at a stop point: the player pauses at the start of the verse that comes next,
    // which stays highlighted.
    void endAtStopPoint();
    // The last verse of the range was recited: the next pass, or the end of the range.
    void passEnded();
    // Starts the pass at entry `entry` of the page shown, after the edits asked for before.
    QCoro::Task<> startPassHere(int entry);
    // Highlights the entry, stands at its first item and plays, unless the playlist holds no
    // such entry.
    QCoro::Task<> playFromEntry(int entry);
    // Ends the recitation of the range: the player stops at item 0, nothing highlighted.
    void endRange();
    // An in-place playlist edit ended: an end of the playlist met during it is dealt with now.
    void editEnded();
    QCoro::Task<> realignToPage(PageLoad load);
    QCoro::Task<> alignChapter(PageLoad load);
    // The steps that end a rebuild, run in its turn of the playlist edits, so that a step the
    // user asks for meanwhile (a long press) comes after them. Each first checks that its load
    // is still the newest.
    // An active recitation moves to entry `target` and plays on when it was playing.
    QCoro::Task<> carryOver(PageLoad load, int target, bool wasPlaying);
    // A pass of the range starts on the page at the verse `first` (its first entry when the
    // page does not hold it) and plays; after a stop that took plan.startAt meanwhile, the page
    // stands as with nothing recited.
    QCoro::Task<> startPassOnPage(PageLoad load, VersePlace first);
    // Whether playback goes on after a page load's rebuild: the rebuild (or one it replaced)
    // stopped it, or a pass starts on this page. Both are taken, so that neither is left over
    // to start a later page's recitation.
    bool takePlaybackToGoOn();
    // Nothing recited yet: stands at item 0, or plays from the first entry when the rebuild
    // stopped playback started while the page was loading.
    QCoro::Task<> standAtFirstItem(PageLoad load);
    // Stands at the chapter's first entry, marking it and playing there when a verse was
    // highlighted.
    QCoro::Task<> standAtChapter(PageLoad load, int firstEntry);

    const RecitationContext &_context;
    PlaylistEditor &_editor;
    const VerseLocationLoader &_loader;
    VerseHighlight _highlight;
    bool _completedDuringEdit = false;
    bool _playedDuringEdit = false;
    // A pass starts on another page: the page load that comes next plays, also when a later
    // page load overtakes the one to the range's first page.
    bool _passStarting = false;
    QTimer _sleepTimer;
    QTimer _passPause;
};

} // namespace lumara
