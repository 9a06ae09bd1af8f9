#pragma once

#include "tools/typeset/glyph_shaper.h"
#include "tools/typeset/kashida_points.h"

#include <QString>

#include <vector>

namespace lumara::typeset {

enum class LineRole { verses, chapterTitle, basmala };

// A lengthened join of a placed word: the glyphs from `glyphIndex` on move right by `length`
// and the join's tatweel glyph, stretched to that length, fills the gap.
struct Elongation {
    const KashidaPoint *point = nullptr;
    double length = 0;
};

// A shaped word placed on a line. x is its left edge in font units from the line's origin.
// chapter and verse name the verse it belongs to; on title and basmala lines verse is 0.
struct PlacedWord {
    const ShapedWord *shape = nullptr;
    double x = 0;
    int chapter = 0;
    int verse = 0;
    std::vector<Elongation> elongations; // in visual order, left to right

    // The word's width with its elongations.
    double advance() const;
    // Where glyph `index` of the shape stands, from the line's origin.
    double glyphX(std::size_t index) const;
    // Where an elongation's stretched bar starts, from the line's origin.
    double barX(const Elongation &elongation) const;
    // The word's ink from the line's origin (font units, y downwards from the baseline).
    InkBox ink() const;
};

// One laid-out line. A point (fx, fy) in font units maps to the page as
// (originX + scale * fx, baseline + scale * fy). Words are in reading order (right to left).
struct LaidLine {
    int number = 0; // 1..15
    LineRole role = LineRole::verses;
    int chapter = 0; // the chapter a title or basmala line opens
    double originX = 0;
    double baseline = 0;
    double scale = 1;
    double bandTop = 0;
    double bandHeight = 0;
    std::vector<PlacedWord> words;

    double pageX(double fontX) const { return originX + scale * fontX; }
};

// Everything drawn on one page, in reference units.
struct PageLayout {
    QString reading;
    int page = 0;
    double blockLeft = 0;
    double blockTop = 0;
    double blockWidth = 0;
    double blockHeight = 0;
    std::vector<LaidLine> lines; // top to bottom
    LaidLine pageNumber;         // the page number below the frame (role Verses, no verse)
    // Runs of words around the block: the running header and the labelled marks in the margin
    // (role verses, no verse).
    std::vector<LaidLine> furniture;
};

} // namespace lumara::typeset
