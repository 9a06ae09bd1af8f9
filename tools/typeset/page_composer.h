#pragma once

#include "tools/typeset/glyph_shaper.h"
#include "tools/typeset/page_layout.h"
#include "tools/typeset/reading_source.h"

#include <memory>
#include <vector>

namespace lumara::typeset {

// Sets the 604 pages of one reading. Construction shapes every word, places the chapter
// openings on their free lines and breaks the verses into the lines the source gives them;
// compose() then lays out one page in reference units. Errors name the reading, page and
// verse concerned.
class PageComposer {
public:
    explicit PageComposer(const ReadingSource &source);

    PageLayout compose(int page) const;
    const GlyphShaper &shaper() const { return *_shaper; }
    // Reference units per font unit of the running text.
    double fontScale() const { return _fontScale; }

private:
    struct SetWord {
        const ShapedWord *shape = nullptr;
        int sura = 0;
        int aya = 0;
    };
    struct SetLine {
        int number = 0;
        LineRole role = LineRole::Verses;
        int chapter = 0;
        std::vector<SetWord> words;
    };
    struct PieceWord {
        QString text;
        int firstLine = 0;
        int lastLine = 0;
        int sura = 0;
        int aya = 0;
    };

    // A chapter that opens on a page, on the free lines before its first verse's line.
    struct Opening {
        int chapter = 0;
        int firstVerseLine = 0;
    };

    void setPage(int page, const std::vector<PieceWord> &words, const std::vector<Opening> &openings);
    LaidLine layLine(const SetLine &line, double left, double top, double width,
                     double shortLineShare) const;
    std::vector<SetWord> shapeWords(const QString &text, int chapter);

    QString _reading;
    QStringList _chapterNames;
    QString _basmala;
    bool _basmalaIsFirstVerse = false;
    std::unique_ptr<GlyphShaper> _shaper;
    std::vector<std::vector<SetLine>> _pages; // index: page number - 1
    std::vector<const ShapedWord *> _pageNumbers;
    double _fontScale = 1;
};

} // namespace lumara::typeset
