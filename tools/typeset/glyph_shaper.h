#pragma once

#include "tools/typeset/outline_simplifier.h"

#include <QByteArray>
#include <QHash>
#include <QPolygonF>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include <hb.h>

namespace lumara::typeset {

// A box in font units, x to the right and y downwards from an origin.
struct InkBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    bool isEmpty() const { return right <= left || bottom <= top; }
    InkBox shifted(double dx, double dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // The smallest box holding both; an empty box adds nothing.
    InkBox united(const InkBox &other) const;
};

// One glyph of a shaped word, in font units: x from the word's left edge, y downwards
// from the baseline (SVG orientation); its advance, the text position (UTF-16 index) it
// comes from, and its ink relative to (x, y).
struct ShapedGlyph {
    std::uint32_t glyph = 0;
    int x = 0;
    int y = 0;
    int advance = 0;
    int cluster = 0;
    InkBox ink;
};

// A stretch of ink on a vertical line, y downwards.
struct InkSpan {
    double top = 0;
    double bottom = 0;

    bool isEmpty() const { return bottom <= top; }
};

// A word shaped right to left, its glyphs in visual order (left to right).
struct ShapedWord {
    std::vector<ShapedGlyph> glyphs;
    int advance = 0;
    InkBox ink; // the union of its glyphs' ink, from the word's origin
    // The ink that keeps clear of the neighbouring words: all of it, but in a word marked for
    // prostration (U+06E4), whose overline is meant to run on over its neighbours, only what
    // stands within its advance.
    InkBox ownInk;
};

// One closed contour of a glyph outline, in outline units with y downwards: its start point
// and the relative path commands after the move to it, ending with "z".
struct Contour {
    long startX = 0;
    long startY = 0;
    QByteArray commands;

    bool operator==(const Contour &) const = default;
};
using Outline = std::vector<Contour>;

// Compact SVG path data drawing the contours, each move relative to the previous start.
QByteArray pathData(const std::vector<const Contour *> &contours);

// A contour written as relative path commands, its points rounded to the outline grid.
Contour encodedContour(const CurveContour &contour);

// Shapes words with HarfBuzz in one reading's font and draws glyph outlines. Shaping is
// cached per distinct word; one instance serves one thread.
class GlyphShaper {
public:
    explicit GlyphShaper(const QByteArray &fontData);
    ~GlyphShaper();
    GlyphShaper(const GlyphShaper &) = delete;
    GlyphShaper &operator=(const GlyphShaper &) = delete;

    // Outlines are written on a grid of this many font units (a 293rd of the em, under half a
    // pixel when a page is drawn 1080 pixels wide, so a point moves by a quarter pixel at
    // most): no difference shows even at three times that size, and the page images are far
    // shorter than in whole font units.
    static constexpr int kOutlineUnit = 7;
    // Outlines are simplified within this many outline units of the font's (under a third of
    // a pixel at 1080 pixels wide, unseen at three times that): fonts draw their curves with
    // many short pieces, far more than a page needs, and each piece costs time whenever the
    // page is drawn.
    static constexpr double kOutlineTolerance = 2.0;

    const ShapedWord &shape(const QString &word);
    // Shapes a text right to left without keeping it.
    ShapedWord shapeOnce(const QString &text);
    // A number in Arabic-Indic digits, drawn plain (not as a verse-end mark), left to right.
    const ShapedWord &shapeDigits(const QString &digits);
    int spaceAdvance() const { return _spaceAdvance; }

    // Outline of a glyph; empty for a glyph without ink.
    Outline outline(std::uint32_t glyph) const;
    // A glyph's own advance, and the box of its ink in font units (y downwards, as in
    // ShapedGlyph); an empty box for a glyph without ink.
    int glyphAdvance(std::uint32_t glyph) const;
    InkBox inkBox(std::uint32_t glyph) const;
    // Where a glyph's ink, as its outline is drawn, crosses the vertical line at `x` (font
    // units from its origin, y downwards): the top and bottom of the stretch of ink there that
    // overlaps the band from `top` to `bottom` most; empty when none does.
    InkSpan inkAcross(std::uint32_t glyph, double x, double top, double bottom);

private:
    const ShapedWord &shapeCached(QHash<QString, std::shared_ptr<const ShapedWord>> &cache, const QString &text,
                                  hb_direction_t direction, const hb_feature_t *features, unsigned featureCount);
    ShapedWord shapeText(const QString &text, hb_direction_t direction, const hb_feature_t *features,
                         unsigned featureCount);

    QByteArray _fontData;
    hb_font_t *_font = nullptr;
    hb_buffer_t *_buffer = nullptr;
    int _spaceAdvance = 0;
    QHash<QString, std::shared_ptr<const ShapedWord>> _words;
    QHash<QString, std::shared_ptr<const ShapedWord>> _digits;
    QHash<std::uint32_t, std::vector<QPolygonF>> _drawnOutlines;
};

} // namespace lumara::typeset
