/*
 * Keeps its own account of which words ought to be hidden and compares it with what HideAndTest
 * reports. An action is taken between two snapshots of the hidden words and of the recitation; the
 * words due to change are worked out from the index and the highlight, and the first mismatch is
 * kept. The closing check returns that mismatch, or else compares the masks and the reached verses
 * as they stand. Two sets of rows carry memory from one call to the next, and both the actions and
 * the highlight's signal update them, so a change of reading has to be announced here for them to
 * start afresh.
 */
#include "hiding_check.h"

#include "reader/pages/word_masks.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <algorithm>

namespace lumara {

namespace {

constexpr int kWordsPerLine = 12;

// The box of the `place`th word of a page in reading order: lines of words from right to left.
QRect wordBox(int place)
{
    // Place 13 is the second word of the second line: x = 900 - 70 * 1 = 830, y = 60 + 80 * 1 =
    // 140. Boxes are 10 apart both ways, so no two words of a page share a box.
    return {900 - 70 * (place % kWordsPerLine), 60 + 80 * (place / kWordsPerLine), 60, 70};
}

// The verses of the pages with their words; the last word of the last verse of every third page
// stands on the next page, before that page's own words.
std::vector<IndexedVerse> indexedVerses(const QList<QList<RecitationRig::Entry>> &pages)
{
    std::vector<IndexedVerse> verses;
    // One count more than there are pages, because the last page's last verse may put a word on
    // the page after it.
    QList<int> placesTaken(pages.size() + 1, 0);
    for (int page = 0; page < pages.size(); ++page) {
        for (int entry = 0; entry < pages[page].size(); ++entry) {
            const auto [chapter, verse] = pages[page][entry];
            IndexedVerse indexed {.chapter = chapter, .verse = verse, .page = page + 1};
            const int words = 1 + verse % 3;
            // Page indexes 2, 5, 8 and so on qualify. A verse whose number is a multiple of 3 has
            // a single word and stays whole, since moving that word would move the verse off its
            // page.
            const bool endsOnNextPage = page % 3 == 2 && entry == pages[page].size() - 1 && words > 1;
            for (int word = 0; word < words; ++word) {
                const int onPage = endsOnNextPage && word == words - 1 ? page + 1 : page;
                indexed.words << QStringLiteral("w%1").arg(word);
                // Taking the place here, in verse order, gives a word carried over place 0 of the
                // next page: that page's own verses are laid out only in the next round of the
                // outer loop.
                indexed.boxes.push_back({onPage + 1, wordBox(placesTaken[onPage]++)});
            }
            verses.push_back(std::move(indexed));
        }
    }
    return verses;
}

} // namespace

HidingCheck::HidingCheck(RecitationRig &rig, const QList<QList<RecitationRig::Entry>> &pages)
    : _rig(rig), _index(indexedVerses(pages)), _pager(rig.setting, rig.state, rig.dir.path()),
      _hiding(rig.setting, rig.state, _pager, [this] { return &_index; }), _pageCount(int(pages.size()))
{
    // The pages in view are the rig's page, as the reader's pager reports the page it shows.
    QObject::connect(&rig.setting, &Setting::pageChanged, &_listening,
                     [this] { _pager.jumpToPage(int(_rig.setting.page)); });
    // Both connections have _listening as their context. It is the last member and so destroyed
    // first, which ends them before the sets, the pager and the hiding object their handlers use
    // are gone.
    QObject::connect(&rig.state, &ReaderState::locationIndexChanged, &_listening, [this] { recitationReached(); });
}

QString HidingCheck::act(int choice)
{
    const RecitationNow recitation = recitationNow();
    // Taken before the switch, as the words due are worked out from what was hidden before the
    // action.
    const QSet<WordKey> before = hiddenWords();
    QString action;
    switch (choice) {
        case 0: {
            _hiding.toggle();
            action = _hiding.hiding() ? QStringLiteral("hide (H)") : QStringLiteral("show (H)");
            _reached.clear();
            _hiddenBack.clear();
            QSet<WordKey> shown;
            // Toggling does not move the highlight, so no signal reports the verse already being
            // recited; it is entered as reached by hand.
            if (_hiding.hiding() && _hiding.revealingAsRecited() && highlightedRow() >= 0) {
                _reached.insert(highlightedRow());
                shown = wordsOfRow(highlightedRow());
            }
            QSet<WordKey> expected;
            if (_hiding.hiding()) {
                for (int row = 0; row < int(_index.verses().size()); ++row)
                    expected += wordsOfRow(row);
                expected -= shown;
            }
            if (hiddenWords() != expected)
                fail(action
                     + QStringLiteral(" left %1 words hidden where %2 were due")
                           .arg(hiddenWords().size())
                           .arg(expected.size()));
            break;
        }
        case 1:
        case 2: {
            const bool verse = choice == 2;
            action = verse ? QStringLiteral("reveal the next verse") : QStringLiteral("reveal the next word");
            QSet<WordKey> due;
            if (_hiding.hiding()) {
                const QList<WordKey> inView = wordsInView();
                const auto first = std::find_if(inView.begin(), inView.end(),
                                                [&](const WordKey &word) { return before.contains(word); });
                // With hiding off or no hidden word in view, nothing is due and the action must
                // leave every word as it was. For a verse of three words with the first one shown,
                // the next verse means the other two, including one that stands on a page out of
                // view.
                if (first != inView.end())
                    due = verse ? wordsOfRow(first->first) & before : QSet<WordKey> {*first};
            }
            verse ? _hiding.revealNextVerse() : _hiding.revealNextWord();
            expectRevealed(before, due, action);
            break;
        }
        case 3: {
            action = QStringLiteral("hide back");
            _hiding.hideBack();
            const QSet<WordKey> after = hiddenWords();
            if (!after.contains(before))
                fail(QStringLiteral("hiding back revealed a word"));
            // A row hidden again is no longer owed as reached, and its entry in _hiddenBack also
            // exempts it while it stays highlighted, until the recitation reaches it anew.
            for (const WordKey &word : after - before) {
                _reached.remove(word.first);
                _hiddenBack.insert(word.first);
            }
            break;
        }
        default: {
            _hiding.toggleRevealAsRecited();
            action = _hiding.revealingAsRecited() ? QStringLiteral("reveal as recited") : QStringLiteral("keep hidden");
            _reached.clear();
            _hiddenBack.clear();
            QSet<WordKey> due;
            // Turning the mode on must reveal the rest of the highlighted verse at once; turning
            // it off leaves nothing due, so the hidden words must stay exactly the same.
            if (_hiding.hiding() && _hiding.revealingAsRecited() && highlightedRow() >= 0) {
                _reached.insert(highlightedRow());
                due = wordsOfRow(highlightedRow()) & before;
            }
            expectRevealed(before, due, action);
            break;
        }
    }
    if (recitationNow() != recitation)
        fail(action + QStringLiteral(" changed the recitation"));
    return action;
}

// Forgets the verses reached so far, so that afterwards only the verse highlighted at the time of
// a check is still required to be shown.
void HidingCheck::readingChanged()
{
    _hiding.readingChanged();
    _reached.clear();
    _hiddenBack.clear();
}

QString HidingCheck::brokenPromise() const
{
    if (!_failure.isEmpty())
        return _failure;
    const QSet<WordKey> hidden = hiddenWords();
    if (!_hiding.hiding() && !hidden.isEmpty())
        return QStringLiteral("%1 words hidden while not hiding").arg(hidden.size());
    // Runs one page past the last, where a carried-over word may stand. The lists are compared in
    // order, so the masks must also follow the index's order of words.
    for (int page = 0; page <= _pageCount; ++page) {
        QList<QRect> due;
        for (const PageWordBox &word : _index.wordsOnPage(page + 1)) {
            if (hidden.contains({word.row, word.word}))
                due << word.box;
        }
        if (_hiding.masks().hiddenBoxes(page) != due)
            return QStringLiteral("the masks of page %1 cover %2 boxes where %3 words are hidden")
                .arg(page)
                .arg(_hiding.masks().hiddenBoxes(page).size())
                .arg(due.size());
    }
    for (const int row : _reached) {
        if (wordsOfRow(row).intersects(hidden))
            return QStringLiteral("verse %1:%2, reached while revealing as recited, is hidden")
                .arg(_index.verses()[std::size_t(row)].chapter)
                .arg(_index.verses()[std::size_t(row)].verse);
    }
    const int row = highlightedRow();
    // Needed beside the loop over _reached, which is empty after a change of reading although a
    // verse may still be highlighted.
    if (_hiding.hiding() && _hiding.revealingAsRecited() && row >= 0 && !_hiddenBack.contains(row)
        && wordsOfRow(row).intersects(hidden))
        return QStringLiteral("verse %1:%2, highlighted while revealing as recited, is hidden")
            .arg(_index.verses()[std::size_t(row)].chapter)
            .arg(_index.verses()[std::size_t(row)].verse);
    return {};
}

HidingCheck::RecitationNow HidingCheck::recitationNow() const
{
    // The engine's commands are compared by their number: a single command sent by a hiding action
    // is enough to make the snapshots differ.
    return {_rig.setting.page,          _rig.state.locationIndex,     _rig.player.playing(),
            _rig.player.currentIndex(), _rig.state.playlistAddresses, _rig.fake->commands().size()};
}

QSet<HidingCheck::WordKey> HidingCheck::hiddenWords() const
{
    QSet<WordKey> hidden;
    for (int row = 0; row < int(_index.verses().size()); ++row) {
        for (const WordKey &word : wordsOfRow(row)) {
            if (_hiding.isHidden(word.first, word.second))
                hidden.insert(word);
        }
    }
    return hidden;
}

QSet<HidingCheck::WordKey> HidingCheck::wordsOfRow(int row) const
{
    QSet<WordKey> words;
    for (int word = 0; word < int(_index.verses()[std::size_t(row)].boxes.size()); ++word)
        words.insert({row, word});
    return words;
}

int HidingCheck::highlightedRow() const
{
    const ReaderState &state = _rig.state;
    const int entry = state.locationIndex;
    // The entry is checked against both lengths because the lists are read with at(), which
    // requires a valid index.
    if (entry < 0 || entry >= state.entryCount() || entry >= state.verses.size())
        return -1;
    return _index.rowOf(state.chapters.at(entry), state.verses.at(entry));
}

QList<HidingCheck::WordKey> HidingCheck::wordsInView() const
{
    QList<WordKey> words;
    const int slot = _pager.currentSlot();
    // A slot may show more than one page. The pager counts pages from 0 and the index from 1,
    // hence the + 1.
    for (int page = _pager.arrangement().firstPageOf(slot); page <= _pager.arrangement().lastPageOf(slot); ++page) {
        for (const PageWordBox &word : _index.wordsOnPage(page + 1))
            words << WordKey {word.row, word.word};
    }
    return words;
}

void HidingCheck::recitationReached()
{
    const int row = highlightedRow();
    if (!_hiding.hiding() || !_hiding.revealingAsRecited() || row < 0)
        return;
    // Being reached again cancels an earlier hiding back, so the verse must be shown from here on.
    _reached.insert(row);
    _hiddenBack.remove(row);
}

void HidingCheck::fail(const QString &promise)
{
    // Keeps the first failure, since later ones may merely follow from it.
    if (_failure.isEmpty())
        _failure = promise;
}

void HidingCheck::expectRevealed(const QSet<WordKey> &before, const QSet<WordKey> &revealed, const QString &action)
{
    const QSet<WordKey> after = hiddenWords();
    // Equality catches both a word too many revealed and a word newly hidden: with {a, b, c}
    // hidden and {a} due, only {b, c} passes.
    if (after != before - revealed)
        fail(action
             + QStringLiteral(" revealed %1 words and hid %2 where %3 were due")
                   .arg((before - after).size())
                   .arg((after - before).size())
                   .arg(revealed.size()));
}

} // namespace lumara
