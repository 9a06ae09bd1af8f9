/*
 * Covers the words of the pages and uncovers them one by one, by verse, by click or as they are
 * recited. _revealed holds the words shown again, and hiddenBoxes() gives the masks the boxes of
 * the others. Each way of revealing ends in reveal(), which also records the words as one step in
 * _steps, so hideBack() can undo the steps from the last to the first. Words are known by their
 * row and place in the index, so both collections are emptied when the reading changes.
 */
#include "reader/screen/hide_and_test.h"

#include "reader/pages/page_item.h"
#include "reader/pages/quran_page_view.h"
#include "reader/pages/word_mask_layer.h"
#include "reader/screen/screen_colors.h"
#include "reader/search/search_index.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

namespace lumara {

HideAndTest::HideAndTest(const Setting &setting, const ReaderState &state, QuranPageView &pager, IndexSource index,
                         QObject *parent)
    : QObject(parent), _setting(setting), _state(state), _pager(pager), _indexSource(std::move(index)),
      _night(setting.nightMode)
{
    _pager.setWordMasks(_masks);
    connect(&_state, &ReaderState::locationIndexChanged, this, &HideAndTest::recitedVerseReached);
}

void HideAndTest::toggle()
{
    // Emptied both when starting and when stopping, so each round begins with every word hidden.
    _revealed.clear();
    _steps.clear();
    if (hiding()) {
        _masks.uncover();
        return;
    }
    _index = _indexSource();
    if (!_index) {
        emit message(tr("لا يمكن إخفاء الكلمات: فهرس كلمات الصفحات غير متاح."));
        return;
    }
    // The masks get a function, not a finished list, so each call works from the words revealed by
    // then.
    _masks.cover([this](int pageIndex) { return hiddenBoxes(pageIndex); }, screenColors(_night).background);
    // Comes after cover(), since it does nothing while no words are hidden; it shows the current
    // verse at once if verses appear as recited.
    recitedVerseReached();
}

QList<QRect> HideAndTest::hiddenBoxes(int pageIndex) const
{
    QList<QRect> boxes;
    if (!_index)
        return boxes;
    // Page indexes count from 0 and the index's pages from 1: page index 0 asks for page 1.
    for (const PageWordBox &word : _index->wordsOnPage(pageIndex + 1)) {
        if (!_revealed.contains(keyOf(word.row, word.word)))
            boxes.append(word.box);
    }
    return boxes;
}

bool HideAndTest::isHidden(int row, int word) const
{
    return hiding() && !_revealed.contains(keyOf(row, word));
}

bool HideAndTest::revealAt(QPointF pagerPosition)
{
    if (!hiding() || !_index)
        return false;
    const int slot = _pager.currentSlot();
    const PageArrangement &arrangement = _pager.arrangement();
    for (int pageIndex = arrangement.firstPageOf(slot); pageIndex <= arrangement.lastPageOf(slot); ++pageIndex) {
        const PageItem *item = _pager.pageItem(pageIndex);
        const QWidget *layer = item ? item->maskLayer() : nullptr;
        if (!layer || layer->width() <= 0)
            continue;
        // Brings the position from the pager's coordinates into those of this page's layer.
        const QPointF local = pagerPosition - QPointF(layer->mapTo(&_pager, QPoint(0, 0)));
        if (!QRectF(layer->rect()).contains(local))
            continue;
        // Word boxes are measured on a page of the reference width. On a layer half that wide the
        // factor is 2, so a click at (100, 50) looks for a box at (200, 100).
        const QPointF point = local * (WordMasks::kReferenceWidth / layer->width());
        for (const PageWordBox &word : _index->wordsOnPage(pageIndex + 1)) {
            if (QRectF(word.box).contains(point) && isHidden(word.row, word.word)) {
                reveal({keyOf(word.row, word.word)});
                return true;
            }
        }
        // The click was on this page but on no hidden word, so the remaining pages need no search.
        return false;
    }
    return false;
}

// Looks through the pages of the current slot in order; {-1, -1} means that nothing there is
// hidden or that there is no index, and callers test for row >= 0.
std::pair<int, int> HideAndTest::firstHiddenWord() const
{
    if (!_index)
        return {-1, -1};
    const int slot = _pager.currentSlot();
    const PageArrangement &arrangement = _pager.arrangement();
    for (int pageIndex = arrangement.firstPageOf(slot); pageIndex <= arrangement.lastPageOf(slot); ++pageIndex) {
        for (const PageWordBox &word : _index->wordsOnPage(pageIndex + 1)) {
            if (isHidden(word.row, word.word))
                return {word.row, word.word};
        }
    }
    return {-1, -1};
}

void HideAndTest::revealNextWord()
{
    if (!hiding())
        return;
    if (const auto [row, word] = firstHiddenWord(); row >= 0)
        reveal({keyOf(row, word)});
}

void HideAndTest::revealNextVerse()
{
    if (!hiding())
        return;
    if (const int row = firstHiddenWord().first; row >= 0)
        revealVerse(row);
}

// Needs a loaded index and a valid row. Only words still hidden are gathered: in a verse of 5
// words with 2 already shown the step holds 3, and hideBack() hides just those 3.
void HideAndTest::revealVerse(int row)
{
    QList<WordKey> words;
    const std::size_t count = _index->verses()[std::size_t(row)].boxes.size();
    for (std::size_t word = 0; word < count; ++word) {
        if (isHidden(row, int(word)))
            words.append(keyOf(row, int(word)));
    }
    reveal(words);
}

void HideAndTest::reveal(const QList<WordKey> &words)
{
    // An empty step would make one hideBack() do nothing visible.
    if (words.isEmpty())
        return;
    for (const WordKey word : words)
        _revealed.insert(word);
    _steps.append(words);
    _masks.refresh();
}

void HideAndTest::hideBack()
{
    if (!hiding() || _steps.isEmpty())
        return;
    for (const WordKey word : _steps.takeLast())
        _revealed.remove(word);
    _masks.refresh();
}

void HideAndTest::toggleRevealAsRecited()
{
    _asRecited = !_asRecited;
    emit message(_asRecited ? tr("تظهر كل آية عند تلاوتها.") : tr("تبقى الآيات مخفية في أثناء التلاوة."));
    // Shows the current verse at once when turned on; when turned off, verses already shown stay
    // shown.
    recitedVerseReached();
}

void HideAndTest::recitedVerseReached()
{
    if (!hiding() || !_asRecited || !_index)
        return;
    const int entry = _state.locationIndex;
    // An entry outside the list, or one whose verse number is not above 0, has no verse to reveal.
    if (entry < 0 || entry >= _state.entryCount() || _state.verses[entry] <= 0)
        return;
    if (const int row = _index->rowOf(_state.chapters[entry], _state.verses[entry]); row >= 0)
        revealVerse(row);
}

void HideAndTest::setNightMode(bool night)
{
    // Kept as well as passed on, because toggle() takes the colour from it at the next cover().
    _night = night;
    _masks.setColour(screenColors(night).background);
}

void HideAndTest::readingChanged()
{
    if (!hiding())
        return;
    // The old rows and words may mean others in the new index, so they are dropped before it is
    // used.
    _revealed.clear();
    _steps.clear();
    _index = _indexSource();
    if (!_index)
        _masks.uncover();
    else
        _masks.refresh();
}

} // namespace lumara
