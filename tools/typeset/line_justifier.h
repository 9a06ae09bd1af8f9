#pragma once

#include "tools/typeset/glyph_shaper.h"
#include "tools/typeset/kashida_points.h"
#include "tools/typeset/page_layout.h"

#include <vector>

namespace lumara::typeset {

// A word of a line to be justified, with the joins it may lengthen (best first).
struct JustifiedWord {
    const ShapedWord *shape = nullptr;
    const std::vector<KashidaPoint> *kashidas = nullptr;
};

// How a line is filled, in font units: word spaces stay near the natural space and the rest
// of the width is made up by lengthening letter joins as a calligrapher does: in few places,
// the best of the line by the priorities of naskh, each drawn out by its priority (the best
// places longest), a second join of a word only when no other word has a place left.
struct JustificationRule {
    double space = 0;             // the natural word space
    double em = 1000;             // the font's em
    double narrowestSpace = 0.82; // shares of the natural space (a little inside the
                                  // 0.8..1.6 aimed at, for rounding)
    double widestSpace = 1.58;
    double spaceGrowth = 0.2;      // spaces widen this much before letters lengthen
    double inkClearance = 0.36;    // least distance between neighbouring words' ink (a
                                   // third, and a little for rounding)
    double preferredKashida = 2.2; // the length, in em, a place takes before another is added
    double longestKashida = 2.4;   // in em (a little inside the 2.5 aimed at): beyond it, the
                                   // spaces widen to their widest and more places are taken
};

struct Justification {
    std::vector<double> gaps;                         // between word k and word k + 1
    std::vector<std::vector<Elongation>> elongations; // per word, left to right
    double scale = 1;                                 // below 1 when the line is set smaller to fit
    double width = 0;                                 // the line's width at scale 1
};

// Fills `width` with the words (in reading order, right to left). A line whose words do not
// fit even with the narrowest spaces is set smaller as a whole; a line that cannot be filled
// (no join to lengthen and no space to widen) stays as wide as it gets.
Justification justifyLine(const std::vector<JustifiedWord> &words, double width, const JustificationRule &rule);

} // namespace lumara::typeset
