#pragma once

#include <QByteArray>

namespace lumara::typeset {

// Page furniture drawn as plain vector art: the frame of a chapter title line and the border
// around the text block. Only black, grey and white ink, so the art survives the colour
// inversion of night mode; only elements every renderer the reader uses draws alike (paths,
// rects, groups and <use> of groups in <defs>).

// SVG markup (elements only, no <svg> root) for the frame of a chapter title line: a
// cartouche filling the box (left, top, width, height) in page units, with a band and corner
// ornaments; the chapter name is drawn by the caller, centred in the box, and needs a clear
// area of at least `nameWidth` x (height * 0.7) in the middle.
QByteArray titleFrameSvg(double left, double top, double width, double height, double nameWidth);

// SVG markup for an ornamented border around the text block (left, top, width, height), in the
// same style, drawn in the margin outside that rectangle, within `margin` units of it.
QByteArray pageBorderSvg(double left, double top, double width, double height, double margin);

// The border of the opening pages: as pageBorderSvg, with a chain of lozenges along the band
// and a tile in the middle of each side.
QByteArray openingBorderSvg(double left, double top, double width, double height, double margin);

// Definitions (for <defs>) the two functions' markup refers to, if any; written once per page.
// Their ids start with "orn-", apart from the glyph ids of the page.
QByteArray ornamentDefsSvg();

} // namespace lumara::typeset
