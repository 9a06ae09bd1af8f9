#pragma once

#include "tools/typeset/glyph_shaper.h"
#include "tools/typeset/kashida_points.h"
#include "tools/typeset/line_breaker.h"
#include "tools/typeset/line_justifier.h"
#include "tools/typeset/page_furniture.h"
#include "tools/typeset/page_layout.h"
#include "tools/typeset/page_words.h"
#include "tools/typeset/printed_lines.h"
#include "tools/typeset/reading_source.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace lumara::typeset {

struct ComposerOptions {
    // The printed breaks to follow where known; the rule breaks every other line.
    std::shared_ptr<const PrintedLines> printed;
    BreakRule breakRule;
};

// Sets the 604 pages of one reading. Construction shapes every word, finds the joins each word
// may lengthen, places the chapter openings on their free lines, breaks the verses into the
// lines the source gives them (by the printed breaks where known, else by the rule) and
// chooses the size of the running text so that every line fits its width; compose() then lays
// out one page in reference units, every verse line justified to its width. Errors name the
// reading, page and verse concerned.
class PageComposer {
public:
    explicit PageComposer(const ReadingSource &source, ComposerOptions options = {});

    PageLayout compose(int page) const;
    const GlyphShaper &shaper() const { return *_shaper; }
    // The first and last word of every verse line of a page, top to bottom.
    std::vector<PrintedLine> verseLines(int page) const;

private:
    struct SetWord {
        const ShapedWord *shape = nullptr;
        const std::vector<KashidaPoint> *kashidas = nullptr;
        WordRef ref;
    };
    struct SetLine {
        int number = 0;
        LineRole role = LineRole::verses;
        int chapter = 0;
        std::vector<SetWord> words;
        bool endsChapter = false;      // its last word ends its chapter
        bool holdsProstration = false; // a word on it carries the sign of prostration
    };

    // The word ranges [first, end) of the page's printed lines that agree with its words, by
    // line number.
    std::map<int, std::pair<std::size_t, std::size_t>> printedRanges(int page, const PageText &text) const;
    std::vector<int> assignLines(int page, const PageText &text, const std::vector<LineSlot> &lineSlots) const;
    std::vector<int> breakFreeLines(const std::vector<PageWord> &words, const std::vector<LineSlot> &lineSlots) const;
    double lineWidthShare(int page, int line) const;
    bool hafsPageLayout() const;
    double fittingTextWidth(const std::vector<PageText> &pages) const;
    void setPage(int page, const PageText &text, const std::vector<int> &lineOfWord);
    LaidLine layLine(int page, const SetLine &line, double blockLeft, double blockTop, double blockWidth) const;
    std::vector<SetWord> setWords(const QString &text, int chapter);
    const std::vector<KashidaPoint> &kashidasOf(const QString &word, const ShapedWord &shape);
    void shapeFurniture(const ReadingSource &source);

    QString _reading;
    QStringList _chapterNames;
    QString _basmala;
    bool _basmalaIsFirstVerse = false;
    std::map<int, int> _lastVerses; // per chapter
    ComposerOptions _options;
    std::unique_ptr<GlyphShaper> _shaper;
    int _em = 1000;
    std::unordered_map<QString, std::vector<KashidaPoint>> _kashidas;
    std::vector<std::vector<SetLine>> _pages; // index: page number - 1
    std::vector<const ShapedWord *> _pageNumbers;
    std::vector<PageFurniture> _furniture; // index: page number - 1
    double _fontScale = 1;
    std::vector<double> _openingScales; // the verse text's size on the opening pages, relative
    // Font units of the full text width.
    double _textWidth = 1;
};

} // namespace lumara::typeset
