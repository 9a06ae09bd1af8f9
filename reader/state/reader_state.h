#pragma once

#include "reader/state/observable.h"
#include "reader/state/player_restart.h"
#include "reader/state/region.h"

#include <QList>
#include <QStringList>

namespace lumara {

// The shared reader state: the current page's entries, the highlighted entry, the playback
// position, the repetition count, the selected reciter and the two coordination flags.
// Exactly one instance exists for the reader; every part reads and writes it directly on the
// UI thread.
struct ReaderState {
    // Chapter number, verse number (0 for a chapter opening) and highlight region of each
    // entry of the current page, in file order. Same length after every successful load.
    QList<int> sura;
    QList<int> aya;
    QList<Region> locations;

    // Highlighted entry of the current page; -1 when none. Not -1 means recitation is active.
    Observable<int> locationIndex {-1};
    // Playlist item last reported by the player; -1 when it reported none.
    int track = -1;
    // Audio address of each playlist item, item by item.
    QStringList playListSrc;
    Observable<bool> isPlaying {false};
    // How many times each verse is played in a row, 1..7.
    Observable<int> repetitionCount {1};
    // Row of the selected reciter in the catalogue.
    int reciterIndex = 0;
    // Set when the previous-verse action leaves the first entry of a page backwards.
    bool goingBack = false;
    // True while the repetition editor edits the playlist; item reports are ignored meanwhile.
    bool updatingPlayList = false;

    int entryCount() const { return int(sura.size()); }
};

} // namespace lumara
