#pragma once

#include "reader/state/region.h"

#include <QList>
#include <QObject>
#include <QProperty>
#include <QStringList>

namespace lumara {

// The shared reader state: the current page's entries, the highlighted entry, the playback
// position, the repetition count, the selected reciter and the two coordination flags.
// Exactly one instance exists for the reader; every part reads and writes it directly on the
// UI thread.
//
// locationIndex, isPlaying and repetitionCount are bindable properties: assigning an equal
// value does nothing; assigning a different value stores it and emits the property's changed
// signal before the assignment returns. A widget that shows one of them connects the signal
// to its update(), so it repaints once at the next frame with the value current then.
class ReaderState : public QObject {
    Q_OBJECT
    Q_PROPERTY(int locationIndex MEMBER locationIndex)
    Q_PROPERTY(bool isPlaying MEMBER isPlaying)
    Q_PROPERTY(int repetitionCount MEMBER repetitionCount)

signals:
    void locationIndexChanged();
    void isPlayingChanged();
    void repetitionCountChanged();

public:
    // Chapter number, verse number (0 for a chapter opening) and highlight region of each
    // entry of the current page, in file order. Same length after every successful load.
    QList<int> chapters;
    QList<int> verses;
    QList<Region> locations;

    // Highlighted entry of the current page; -1 when none. Not -1 (or recitationBetweenPages)
    // means recitation is active. Written only by recitation's VerseHighlight.
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ReaderState, int, locationIndex, -1, &ReaderState::locationIndexChanged)
    // Recitation is active, but a page load has replaced the entries before its playlist was
    // rebuilt for them: nothing is highlighted (the entry was one of the page left) until the
    // load's re-alignment carries the recitation over. Written only by VerseHighlight.
    bool recitationBetweenPages = false;
    // Playlist item last reported by the player; -1 when it reported none.
    int track = -1;
    // Audio address of each playlist item, item by item.
    QStringList playlistAddresses;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ReaderState, bool, isPlaying, false, &ReaderState::isPlayingChanged)
    // How many times each verse is played in a row, 1..7.
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ReaderState, int, repetitionCount, 1, &ReaderState::repetitionCountChanged)
    // Row of the selected reciter in the catalogue.
    int reciterIndex = 0;
    // Set when the previous-verse action leaves the first entry of a page backwards.
    bool goingBack = false;
    // True while the repetition editor edits the playlist; item reports are ignored meanwhile.
    bool editingPlaylist = false;

    int entryCount() const { return int(chapters.size()); }
};

} // namespace lumara
