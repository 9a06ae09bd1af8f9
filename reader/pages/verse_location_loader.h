#pragma once

#include "reader/state/player_restart.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

namespace lumara {

class AssetReader;
class ReaderState;

// Loads the current page's verse-location file into the shared lists sura, aya and
// locations, then hands over to the re-alignment of playback selected by the restart value.
class VerseLocationLoader {
public:
    using Realignment = std::function<QCoro::Task<>(PlayerRestart)>;

    VerseLocationLoader(ReaderState &state, AssetReader &assets, std::function<double()> windowWidth);

    // The step run after a successful load; until one is set, a load ends after the parse.
    void setRealignment(Realignment realignment) { _realignment = std::move(realignment); }

    // Clears the lists at once, waits for the file at path, then fills the lists in one piece
    // and waits for the re-alignment. A load overtaken by a later readFile before its file
    // arrived is discarded: it leaves the lists to the later one and does not re-align.
    // On a bad line the lists keep the complete entries before it and the load fails.
    QCoro::Task<> readFile(QString path, PlayerRestart restart);

    static QString pathForPage(std::int64_t pageIndex);

private:
    ReaderState &_state;
    AssetReader &_assets;
    std::function<double()> _windowWidth;
    Realignment _realignment;
    std::uint64_t _latestLoad = 0;
};

} // namespace lumara
