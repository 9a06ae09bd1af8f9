#pragma once

namespace lumara {

class ReaderState;

// The one writer of ReaderState::locationIndex, the entry of the page that the recitation
// highlights (-1: none, so nothing is being recited). Every change of the highlight in
// recitation goes through one of these methods, named by why it happens; the rest of the
// reader only reads the value and follows its changed signal.
class VerseHighlight {
public:
    explicit VerseHighlight(ReaderState &state) : _state(state) { }

    // The recitation stands at entry `entry` of the page (a verse step, a pass's first verse,
    // a page's first or last verse, a chapter's first).
    void showEntry(int entry);
    // The player stands at playlist item `item`, laid out `itemsPerEntry` items to an entry:
    // the highlight moves to the entry that item belongs to.
    void followItem(int item, int itemsPerEntry);
    // The recitation ended (a stop, a stop point, the end of the book, of a range or of a
    // page with nothing after it, a change of reading): nothing is highlighted.
    void clear();
    // A page load replaced the entries while the recitation went on in the playlist of the page
    // left: the entry highlighted would name a verse of the new page, not heard, so nothing is
    // highlighted, and recitationBetweenPages says that the recitation goes on. Any other
    // change of the highlight ends that.
    void leavePage();
    // The page's regions changed (a new width): the same entry is highlighted again, through
    // -1, so that the highlight is drawn anew over them.
    void redrawOverNewRegions();

private:
    ReaderState &_state;
};

} // namespace lumara
