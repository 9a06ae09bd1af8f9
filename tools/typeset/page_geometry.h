#pragma once

namespace lumara::typeset {

// Fixed geometry of every page of every reading, in reference units (the SVG viewBox and the
// reference size of the verse-location files).
namespace geometry {

inline constexpr int kPageWidth = 1000;
inline constexpr int kPageHeight = 1620;
inline constexpr int kLinesPerPage = 15;

inline constexpr double kLineHeight = 92.0;
inline constexpr double kBlockWidth = 860.0;
inline constexpr double kBlockLeft = (kPageWidth - kBlockWidth) / 2;
inline constexpr double kBlockTop = 100.0;
inline constexpr double kBlockHeight = kLinesPerPage * kLineHeight;
// The two opening pages set their fewer lines in a narrower block centred on the page, as
// wide as their widest line but no narrower than this.
inline constexpr double kOpeningBlockMinWidth = 560.0;

// Baseline position inside a line band, as a fraction of the line height from its top.
inline constexpr double kBaselineInBand = 0.60;
// Room around the text block for the ornamented border drawn in it.
inline constexpr double kBorderMargin = 40.0;
// How far the border's outer rule reaches out from the text block.
inline constexpr double kBorderReach = 29.0;
// Baseline of the page number, below the text block.
inline constexpr double kPageNumberGap = 84.0;

// A chapter's last line whose words at natural spaces fill less than this share of the text
// width is set at its natural width, centred, as the print sets its short closing lines (in
// the readings whose short lines are not listed from the print). Measured on the hafs print:
// every chapter-final line filled below 0.587 is printed short, the emptiest one printed full
// is filled 0.592.
inline constexpr double kCentredChapterEndFill = 0.59;

} // namespace geometry

} // namespace lumara::typeset
