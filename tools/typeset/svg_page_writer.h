#pragma once

#include "tools/typeset/glyph_outlines.h"
#include "tools/typeset/page_layout.h"

#include <QByteArray>

#include <vector>

namespace lumara::typeset {

// Group classes that tell, inside a page image, which verse a run of glyphs draws:
// "v<chapter>-<verse>" for verses, "b<chapter>" for a basmala line, "t<chapter>" for a
// chapter title and "n" for the page number.
QByteArray verseGroupClass(int chapter, int verse);

// The ids of the <defs> paths that a <use> places to draw one glyph: its shared parts, then
// its own path.
std::vector<QByteArray> glyphUseIds(const GlyphOutlines &outlines, std::uint32_t glyph);

// Whether the page's text block is the one most pages share, whose ornamented border is not
// in the page image but in the frame image (writeFrameSvg), drawn over the page by the
// reader: the same on every page, it is drawn once for them all at each size.
bool hasCommonFrame(const PageLayout &layout);

// The page as an SVG image of outlines only: every glyph a <path> in <defs>, placed with
// <use>; one group with a transform per line and verse, holding the uses placed from the
// line's origin and a path of the bars of its lengthened joins; the ornamented border, for a
// page without the common frame; the chapter-title frames and the page number.
QByteArray writePageSvg(const PageLayout &layout, const GlyphOutlines &outlines);

// The frame image: a page-sized SVG holding only the ornamented border around the common
// text block.
QByteArray writeFrameSvg();

} // namespace lumara::typeset
