#include "reader/search/verse_search.h"

#include "reader/search/arabic_folding.h"
#include "reader/search/verse_reference.h"

#include <algorithm>

namespace lumara {

namespace {

constexpr quint8 kWordStart = 1;
constexpr quint8 kWordEnd = 2;
constexpr QChar kAlef = u'\u0627';
constexpr QChar kVerseBreak = u'\n';
constexpr qsizetype kLeastLetters = 2;
// Fewer letters than this match whole words only: ال or لا as part of a word is in nearly every
// verse, and gathering those thousands of verses took the longest of any keystroke.
constexpr qsizetype kLeastPartLetters = 3;

// A query folded: its letters without spaces, and for each letter whether a space stood
// before it.
struct FoldedQuery {
    QString letters;
    std::vector<bool> spaceBefore;
};

FoldedQuery foldQuery(QStringView query, bool singleAlefs)
{
    FoldedQuery folded;
    bool space = false;
    for (const QChar c : foldArabic(query)) {
        if (c == u' ') {
            space = !folded.letters.isEmpty();
            continue;
        }
        if (singleAlefs && c == kAlef && folded.letters.endsWith(kAlef))
            continue;
        folded.letters.append(c);
        folded.spaceBefore.push_back(space);
        space = false;
    }
    return folded;
}

} // namespace

VerseSearch::VerseSearch(std::shared_ptr<const SearchIndex> index) : _index(std::move(index))
{
    const bool hasStandard = std::any_of(_index->verses().begin(), _index->verses().end(),
                                         [](const IndexedVerse &verse) { return !verse.standardWords.isEmpty(); });
    for (const bool standard : {false, true}) {
        if (standard && !hasStandard)
            continue;
        for (const bool singleAlefs : {false, true})
            addSpelling(standard, singleAlefs);
    }
}

void VerseSearch::addSpelling(bool standard, bool singleAlefs)
{
    Spelling spelling;
    spelling.singleAlefs = singleAlefs;
    const auto append = [&](QChar c, quint8 bounds, int word) {
        spelling.letters.append(c);
        spelling.bounds.push_back(bounds);
        spelling.mushafWord.push_back(word);
    };
    for (const IndexedVerse &verse : _index->verses()) {
        spelling.verseStart.push_back(int(spelling.letters.size()));
        const QStringList &words = standard ? verse.standardWords : verse.words;
        for (qsizetype w = 0; w < words.size(); ++w) {
            for (const QString &part : foldArabic(words[w]).split(u' ', Qt::SkipEmptyParts)) {
                const qsizetype start = spelling.letters.size();
                for (const QChar c : part) {
                    if (singleAlefs && c == kAlef && spelling.letters.endsWith(kAlef))
                        continue;
                    append(c, 0, int(w));
                }
                if (spelling.letters.size() > start) {
                    spelling.bounds[std::size_t(start)] |= kWordStart;
                    spelling.bounds.back() |= kWordEnd;
                }
                if (spelling.letters.size() - start == kLeastPartLetters - 1)
                    spelling.shortWords.push_back(int(start));
            }
        }
        append(kVerseBreak, kWordStart | kWordEnd, -1);
    }
    _spellings.push_back(std::move(spelling));
}

void VerseSearch::findIn(const Spelling &spelling, const QString &letters, const std::vector<bool> &spaceBefore,
                         std::vector<SearchHit> &hits, std::vector<int> &hitOfRow) const
{
    const qsizetype length = letters.size();
    const QStringView text(spelling.letters);
    // A query too short for parts of words, written as one word, can only be one of the
    // text's short words: those are looked at rather than every place the letters stand.
    const bool shortWord = length < kLeastPartLetters
        && std::none_of(spaceBefore.begin(), spaceBefore.end(), [](bool space) { return space; });
    std::size_t nextShort = 0;
    const auto next = [&](qsizetype from) -> qsizetype {
        if (!shortWord)
            return text.indexOf(letters, from);
        for (; nextShort < spelling.shortWords.size(); ++nextShort) {
            const int at = spelling.shortWords[nextShort];
            if (at >= from && text.mid(at, length) == letters)
                return at;
        }
        return -1;
    };
    std::size_t row = 0;
    for (qsizetype at = next(0); at >= 0; at = next(at + 1)) {
        // Where the text starts a word inside the match, the query must have a space.
        bool apart = true;
        for (qsizetype i = 1; i < length && apart; ++i)
            apart = !(spelling.bounds[std::size_t(at + i)] & kWordStart) || spaceBefore[std::size_t(i)];
        if (!apart)
            continue;
        while (row + 1 < spelling.verseStart.size() && spelling.verseStart[row + 1] <= at)
            ++row;
        const std::size_t first = std::size_t(at);
        const std::size_t last = std::size_t(at + length - 1);
        const bool whole = (spelling.bounds[first] & kWordStart) && (spelling.bounds[last] & kWordEnd);
        if (!whole && length < kLeastPartLetters)
            continue;
        int &slot = hitOfRow[row];
        if (slot < 0) {
            slot = int(hits.size());
            hits.push_back({int(row), false, {}});
        }
        SearchHit &hit = hits[std::size_t(slot)];
        hit.wholeWord = hit.wholeWord || whole;
        for (int w = spelling.mushafWord[first]; w <= spelling.mushafWord[last]; ++w) {
            if (hit.words.empty() || hit.words.back() != w)
                hit.words.push_back(w);
        }
    }
}

SearchResults VerseSearch::search(QStringView query) const
{
    SearchResults results;
    if (const std::optional<VerseReference> reference = parseVerseReference(query))
        results.referencedRow = _index->rowOf(reference->chapter, reference->verse);

    // One hit per verse, the words of all its matches in it.
    std::vector<SearchHit> merged;
    std::vector<int> hitOfRow(_index->verses().size(), -1);
    for (const bool singleAlefs : {false, true}) {
        const FoldedQuery folded = foldQuery(query, singleAlefs);
        // A single letter is in nearly every verse: it finds nothing but a reference (ص, ق).
        // Without an alef, what the text with single alefs holds, the text as written holds too.
        if (folded.letters.size() < kLeastLetters || (singleAlefs && !folded.letters.contains(kAlef)))
            continue;
        for (const Spelling &spelling : _spellings) {
            if (spelling.singleAlefs == singleAlefs)
                findIn(spelling, folded.letters, folded.spaceBefore, merged, hitOfRow);
        }
    }
    std::sort(merged.begin(), merged.end(), [](const SearchHit &a, const SearchHit &b) { return a.row < b.row; });
    SearchHit referenced {results.referencedRow, true, {}};
    for (SearchHit &hit : merged) {
        std::sort(hit.words.begin(), hit.words.end());
        hit.words.erase(std::unique(hit.words.begin(), hit.words.end()), hit.words.end());
        if (hit.row == results.referencedRow)
            referenced.words = hit.words;
    }
    if (results.referencedRow >= 0)
        results.hits.push_back(std::move(referenced));
    for (const bool whole : {true, false}) {
        for (SearchHit &hit : merged) {
            if (hit.wholeWord == whole && hit.row != results.referencedRow)
                results.hits.push_back(std::move(hit));
        }
    }
    return results;
}

} // namespace lumara
