#pragma once

#include "tools/typeset/glyph_shaper.h"
#include "tools/typeset/page_layout.h"

#include <vector>

namespace lumara::typeset {

// A mark in the outer margin beside a line: the sign of a division of a hizb or of a
// prostration, with its label under it.
struct MarginMark {
    int line = 0; // 1..15
    const ShapedWord *sign = nullptr;
    std::vector<const ShapedWord *> label; // in reading order
};

// The furniture of one page around its text block, shaped ahead so that laying it out only
// places it: the running header above the frame (the page's chapter names on the right, its
// part on the left) and the marks in the outer margin.
struct PageFurniture {
    std::vector<const ShapedWord *> chapters; // in reading order
    std::vector<const ShapedWord *> part;
    std::vector<MarginMark> marks;
};

// Lays the furniture out around the page's block and lines, in the page's own ink: the header
// at `scale` (page units per font unit) above the border, and each margin mark centred in the
// outer margin (the right one on odd pages, the left one on even pages) level with its line.
// Words are separated by `space` font units.
void layFurniture(PageLayout &layout, const PageFurniture &furniture, double scale, double space);

} // namespace lumara::typeset
