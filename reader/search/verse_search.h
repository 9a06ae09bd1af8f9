#pragma once

#include "reader/search/search_index.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace lumara {

// A verse found: its row in the index, whether the query matched whole words there, and the
// mushaf words the matches cover (ascending, each once).
struct SearchHit {
    int row = 0;
    bool wholeWord = false;
    std::vector<int> words;
};

struct SearchResults {
    // The verse the query names as a reference ("2:255", "البقرة 255", a chapter name), or
    // -1. When set it is also the first hit.
    int referencedRow = -1;
    // One hit per verse: the referenced verse, then the verses where whole words match, then
    // those where only parts of words match, each group in book order.
    std::vector<SearchHit> hits;
};

// Searches one reading's verses. Text is compared folded (foldArabic): in the mushaf's
// spelling, and in the standard spelling where the reading has one. Spaces in the query may
// stand where the text joins words; where the text has a space the query needs one. A run of
// alefs in the text also matches a single alef typed (يايها finds يَٰٓأَيُّهَا). A query of
// one letter finds only the verse it may name (ص, ق); one of two letters, whole words only.
class VerseSearch {
public:
    explicit VerseSearch(std::shared_ptr<const SearchIndex> index);

    const SearchIndex &index() const { return *_index; }
    SearchResults search(QStringView query) const;

private:
    // One spelling of the whole reading, folded, as one string: each verse's words without
    // the spaces between them, verses apart by a line break.
    struct Spelling {
        QString letters;
        std::vector<quint8> bounds;  // per letter: kWordStart, kWordEnd
        std::vector<int> mushafWord; // per letter: the mushaf word it belongs to in its verse
        std::vector<int> verseStart; // per row: where its letters start
        std::vector<int> shortWords; // where each word of kLeastPartLetters - 1 letters starts
        bool singleAlefs = false;    // runs of alefs written as one
    };

    void addSpelling(bool standard, bool singleAlefs);
    void findIn(const Spelling &spelling, const QString &letters, const std::vector<bool> &spaceBefore,
                std::vector<SearchHit> &hits, std::vector<int> &hitOfRow) const;

    std::shared_ptr<const SearchIndex> _index;
    std::vector<Spelling> _spellings;
};

} // namespace lumara
