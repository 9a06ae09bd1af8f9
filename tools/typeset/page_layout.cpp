/*
 * Measures a placed word in font units once some of its joins are lengthened, by adding to the
 * shape's own coordinates the lengths that push each part right.
 */
#include "tools/typeset/page_layout.h"

namespace lumara::typeset {

double PlacedWord::advance() const
{
    double width = shape->advance;
    for (const Elongation &elongation : elongations)
        width += elongation.length;
    return width;
}

double PlacedWord::glyphX(std::size_t index) const
{
    double shift = 0;
    for (const Elongation &elongation : elongations) {
        // The glyph at the join moves too: 10 units added at glyph 2 shift glyphs 2 and up, not 0
        // and 1.
        if (std::size_t(elongation.point->glyphIndex) <= index)
            shift += elongation.length;
    }
    return x + shape->glyphs[index].x + shift;
}

double PlacedWord::barX(const Elongation &elongation) const
{
    double shift = 0;
    for (const Elongation &other : elongations) {
        // Strictly before, so an elongation does not push its own bar.
        if (other.point->glyphIndex < elongation.point->glyphIndex)
            shift += other.length;
    }
    return x + elongation.point->barX + shift;
}

// The bars of elongations lie between joined letters, inside the letters' ink.
InkBox PlacedWord::ink() const
{
    InkBox box;
    for (std::size_t i = 0; i < shape->glyphs.size(); ++i) {
        const ShapedGlyph &glyph = shape->glyphs[i];
        box = box.united(glyph.ink.shifted(glyphX(i), glyph.y));
    }
    return box;
}

} // namespace lumara::typeset
