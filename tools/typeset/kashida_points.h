#pragma once

#include "tools/typeset/glyph_shaper.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace lumara::typeset {

// A join between two letters of a word where the connecting stroke may be lengthened (a
// kashida): the glyphs from `glyphIndex` on (in visual order) move right by the length, and
// a bar bridges the gap from (barX, barY), reaching into the letters on both sides as far as
// the reading's tatweel at that join does. At each end the bar is as thick as the letter's
// stroke it meets there, so that it runs on from the letters without a step.
struct KashidaPoint {
    int glyphIndex = 0;
    int priority = 0; // 0 is the best place of a word to lengthen, higher numbers worse
    int barAdvance = 0;
    int barX = 0;
    int barY = 0;
    InkBox barInk;   // the tatweel's ink from (barX, barY), at its own advance
    InkSpan leftEnd; // the bar's top and bottom at its left end, from barY
    InkSpan rightEnd;
};

// The joins of a word that may be lengthened, by the rules of Arabic typography: only between
// two letters that join each other (never after a letter that does not join to the left),
// never inside lam-alef, never in a word of one or two letters, never between a one-letter
// prefix and the alef after it, after the word's marks of the first letter so that marks stay
// on their letters; and only where inserting a tatweel there leaves every other glyph of the
// word as it was, merely moved apart (so no ligature or stacked form of the font is broken).
// Ordered best first, as naskh places them: after seen, sad and kaf, before a final heh, teh
// marbuta or dal, before a final alef, tah, lam or kaf, before a final reh or yeh, before a
// final waw, ain, qaf or feh, before any other final letter, then inside the word; among equals
// the word's last join.
std::vector<KashidaPoint> findKashidaPoints(GlyphShaper &shaper, const QString &word, const ShapedWord &shaped);

} // namespace lumara::typeset
