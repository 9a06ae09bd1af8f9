#pragma once

#include "reader/platform/lifetime.h"
#include "reader/state/player_restart.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace lumara {

class AssetReader;
class ReaderState;

// A page load as its re-alignment sees it.
struct PageLoad {
    // Numbers the loads in the order they were started.
    std::uint64_t id = 0;
    // The strongest restart of this load and of the loads it overtook before they re-aligned.
    PlayerRestart restart = PlayerRestart::carryRecitationOver;
    // The chapter-table row of a chapter jump made for this page, -1 when none.
    std::int64_t chapterRow = -1;
};

// Loads the current page's verse-location file into the shared lists chapters, verses and
// locations, then hands over to the re-alignment of playback.
//
// Loads form one ordered pipeline: a load started while another is still on its way (waiting
// for its file or re-aligning) overtakes it. The overtaken load ends with Superseded and does
// not re-align; the newest carries the strongest restart of the loads it overtook, and a chapter
// jump as long as the file is that of the jump's page (so a resize keeps a pending jump, while
// a turn to another page drops it).
class VerseLocationLoader {
public:
    using Realignment = std::function<QCoro::Task<>(PageLoad)>;

    VerseLocationLoader(ReaderState &state, AssetReader &assets, std::function<double()> windowWidth);

    // The step run after a successful load; until one is set, a load ends after the parse.
    void setRealignment(Realignment realignment) { _realignment = std::move(realignment); }

    // Clears the lists at once, waits for the file at path, then fills the lists in one piece
    // and waits for the re-alignment. On a bad line the lists keep the complete entries before
    // it and the load fails. A load that fails, or whose re-alignment fails, leaves nothing pending
    // for the next.
    QCoro::Task<> readFile(QString path, PlayerRestart restart, std::int64_t chapterRow = -1);

    // Throws Superseded when a load has started after `load`: the re-alignment calls it after
    // each of its waits, so that a step for a page no longer current goes no further.
    void ensureCurrent(const PageLoad &load) const;

    static QString pathForPage(std::int64_t pageIndex);

private:
    // What the loads not yet re-aligned asked for.
    struct Pending {
        QString path;
        PlayerRestart restart;
        std::int64_t chapterRow;
    };

    void clearPendingOf(std::uint64_t load);

    ReaderState &_state;
    AssetReader &_assets;
    std::function<double()> _windowWidth;
    Realignment _realignment;
    std::uint64_t _latestLoad = 0;
    std::optional<Pending> _pending;
    Lifetime _lifetime;
};

} // namespace lumara
