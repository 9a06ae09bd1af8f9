#pragma once

#include "reader/pages/word_masks.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <functional>

namespace lumara {

class QuranPageView;
class ReaderState;
class SearchIndex;
struct Setting;

// Hide and test: the words of the pages are covered in the page's background colour (the
// verse-end marks stay, so the place can be found) and come back one by one as the reader
// recites from memory: a click on a word, the next hidden word or verse of the pages in view,
// or, when revealing as recited, each verse as the reciter reaches it. The last step can be
// hidden back. The words and their boxes are those of the search index, the one record of
// where each word stands on its page.
//
// What was revealed is forgotten when hiding ends and when the reading changes.
class HideAndTest : public QObject {
    Q_OBJECT

signals:
    // A sentence for the reader (hiding cannot start, reveal as recited turned on or off).
    void message(const QString &sentence);

public:
    // The search index of the reading shown, read when first asked for; nullptr when it
    // cannot be read.
    using IndexSource = std::function<const SearchIndex *()>;

    HideAndTest(const Setting &setting, const ReaderState &state, QuranPageView &pager, IndexSource index,
                QObject *parent = nullptr);

    const WordMasks &masks() const { return _masks; }
    bool hiding() const { return _masks.covering(); }
    bool revealingAsRecited() const { return _asRecited; }

    // Hides the words, or shows the whole page again.
    void toggle();
    // Reveals the hidden word under a point of the pager; false when no hidden word is there.
    bool revealAt(QPointF pagerPosition);
    // The first hidden word of the pages in view, in reading order; or all of its verse.
    void revealNextWord();
    void revealNextVerse();
    // Hides again what the last step revealed.
    void hideBack();
    void toggleRevealAsRecited();
    void setNightMode(bool night);
    void readingChanged();

    // Whether a word (its verse's row in the index and its place in the verse) is hidden now.
    bool isHidden(int row, int word) const;

private:
    using WordKey = quint64;
    static WordKey keyOf(int row, int word) { return (quint64(quint32(row)) << 32) | quint32(word); }

    QList<QRect> hiddenBoxes(int pageIndex) const;
    // The first hidden word of the pages in view: its row and place; row -1 when none.
    std::pair<int, int> firstHiddenWord() const;
    void revealVerse(int row);
    void reveal(const QList<WordKey> &words);
    void recitedVerseReached();

    const Setting &_setting;
    const ReaderState &_state;
    QuranPageView &_pager;
    IndexSource _indexSource;
    const SearchIndex *_index = nullptr;
    WordMasks _masks;
    bool _night = false;
    bool _asRecited = true;
    QSet<WordKey> _revealed;
    // The words each step revealed, the latest last.
    QList<QList<WordKey>> _steps;
};

} // namespace lumara
