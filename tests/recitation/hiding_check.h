#pragma once

#include "recitation_rig.h"

#include "reader/pages/quran_page_view.h"
#include "reader/screen/hide_and_test.h"
#include "reader/search/search_index.h"

#include <QList>
#include <QSet>
#include <QString>
#include <tuple>

namespace lumara {

// Hide and test beside the recitation of a random scenario: the reader's own HideAndTest over a
// pager (never shown) that stays on the rig's page, with a search index whose words stand on the
// rig's pages: one to three words a verse, the last verse of every third page ending on the page
// after it. It takes the hide-mode actions and checks what hiding promises:
// - H on covers every word but the verse being recited (when revealing as recited); H off shows
//   every word;
// - the next word revealed is the first hidden word of the pages in view, the next verse every
//   hidden word of that word's verse, and nothing else changes;
// - hiding back never reveals;
// - while revealing as recited, every verse the recitation reached since hiding began (or since
//   revealing as recited was turned on) is revealed, unless hidden back since;
// - the masks cover the boxes of the hidden words and nothing else;
// - no action of hiding changes the recitation (the page, the highlight, the player, the
//   playlist, the engine's commands).
class HidingCheck {
public:
    static constexpr int kActions = 5;

    // `pages` holds the entries of the rig's pages from page index 0 on.
    HidingCheck(RecitationRig &rig, const QList<QList<RecitationRig::Entry>> &pages);

    // Takes hide-mode action `choice` (0..kActions - 1) and returns what it did.
    QString act(int choice);
    // What the reading menu tells hiding.
    void readingChanged();
    // The first promise broken by an action, or else by the state as it stands; empty when all
    // held.
    QString brokenPromise() const;

private:
    using WordKey = std::pair<int, int>; // row of the index, place in the verse
    // What the recitation shows and does, compared before and after each action.
    using RecitationNow = std::tuple<std::int64_t, int, bool, std::optional<int>, QStringList, qsizetype>;

    RecitationNow recitationNow() const;
    QSet<WordKey> hiddenWords() const;
    QSet<WordKey> wordsOfRow(int row) const;
    // The index row of the verse highlighted now; -1 when none is.
    int highlightedRow() const;
    // Every word on the pages in view, in reading order.
    QList<WordKey> wordsInView() const;
    void recitationReached();
    void fail(const QString &promise);
    // Checks the change an action made: `revealed` the words it had to reveal (and no other
    // change), or with `hidingBack` only words hidden again.
    void expectRevealed(const QSet<WordKey> &before, const QSet<WordKey> &revealed, const QString &action);

    RecitationRig &_rig;
    SearchIndex _index;
    QuranPageView _pager;
    HideAndTest _hiding;
    int _pageCount = 0;
    // The rows the recitation reached while hiding and revealing as recited, not hidden back since.
    QSet<int> _reached;
    // Rows hidden back since the recitation last reached them.
    QSet<int> _hiddenBack;
    QString _failure;
    QObject _listening;
};

} // namespace lumara
