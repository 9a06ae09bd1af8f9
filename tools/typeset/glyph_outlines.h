#pragma once

#include "tools/typeset/glyph_shaper.h"
#include "tools/typeset/page_layout.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <vector>

namespace lumara::typeset {

// Outlines of the glyphs a set of pages draws, drawn once from the font so that pages can
// be written in parallel from the read-only table.
//
// Some fonts draw precomposed glyphs that repeat the same contours at the same place (every
// numbered verse-end mark carries the same ornament, marks 20-29 the same tens digit).
// Contours found in several glyphs become shared parts, one per set of glyphs drawing them,
// written once per page; each glyph keeps only its own rest.
class GlyphOutlines {
public:
    struct Drawing {
        std::vector<int> sharedParts; // indices of the shared parts the glyph draws
        QByteArray ownPath;           // path data of the glyph's remaining contours; may be empty
    };

    GlyphOutlines(const GlyphShaper &shaper, const std::vector<PageLayout> &pages);

    const Drawing &drawing(std::uint32_t glyph) const;
    const QByteArray &sharedPartPath(int part) const;

private:
    std::map<std::uint32_t, Drawing> _drawings;
    std::vector<QByteArray> _sharedParts;
};

} // namespace lumara::typeset
