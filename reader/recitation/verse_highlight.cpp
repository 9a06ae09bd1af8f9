/*
 * Moves the highlight by writing to the shared ReaderState, setting the entry index together with
 * the flag for a recitation between pages.
 */
#include "reader/recitation/verse_highlight.h"

#include "reader/state/reader_state.h"

namespace lumara {

void VerseHighlight::showEntry(int entry)
{
    _state.recitationBetweenPages = false;
    _state.locationIndex = entry;
}

void VerseHighlight::followItem(int item, int itemsPerEntry)
{
    _state.recitationBetweenPages = false;
    // With 3 items per entry, item 7 gives entry 2.
    _state.locationIndex = item / itemsPerEntry;
}

void VerseHighlight::clear()
{
    _state.recitationBetweenPages = false;
    _state.locationIndex = -1;
}

void VerseHighlight::leavePage()
{
    // Worked out before the index is cleared; a second page load finds -1 and keeps the flag.
    _state.recitationBetweenPages = _state.locationIndex != -1 || _state.recitationBetweenPages;
    _state.locationIndex = -1;
}

void VerseHighlight::redrawOverNewRegions()
{
    const int highlighted = _state.locationIndex;
    _state.locationIndex = -1;
    _state.locationIndex = highlighted;
}

} // namespace lumara
