#pragma once

#include "reader/state/region.h"

#include <QString>
#include <functional>

namespace lumara {

struct VerseLocationEntry {
    int verse = 0;   // verse number; 0 for a chapter opening
    int chapter = 0; // chapter number
    Region region;   // union of the entry's rectangles scaled to the window width; may be empty
};

// What a verse-location file may hold. Chapters run 1..114 and verses 0..286 (the longest
// chapter, 2, has 286 verses; 0 is a chapter opening).
inline constexpr int kFirstChapter = 1;
inline constexpr int kLastChapter = 114;
inline constexpr int kLastVerseNumber = 286;

// The most entries one page's file may list. The fullest page of the book (585) lists 41;
// 8 entries on each of a page's 15 lines is far beyond any page, and keeps the page's playlist
// at the highest repetition (7 items an entry, 840 items) within what the audio engine takes
// at once (1000 items; more flood its queue).
inline constexpr int kMaxEntriesPerPage = 8 * 15;

// The reference size W,H is a page image's: its height lies between a tenth and ten times its
// width (a mushaf page is about 1.6 times as high as it is wide).
inline constexpr double kMaxPageAspect = 10.0;

// How far a rectangle may reach past the page's right or bottom edge, as a fraction of the
// page's width or height: a hair, for rectangles measured on a page image of other rounding.
inline constexpr double kPageEdgeTolerance = 0.005;

// Parses the text of a verse-location file for a window `windowWidth` logical pixels wide,
// handing each complete entry to onEntry in file order.
//
// Format: one entry per line (LF, CR or CRLF); fields separated by "ö": verse number, chapter
// number, rectangle list. The rectangle list is empty or "W,H-x,y,w,h-x,y,w,h..." where W,H
// is the reference size of the page image. Extra fields and extra numbers are ignored.
//
// A file of more than kMaxEntriesPerPage lines is refused before any entry is handed over.
// Otherwise throws on the first bad line, after the entries before it were handed over:
// FormatError (not an integer, "Invalid double"), RangeError (missing field or number, a
// chapter or verse number outside its range, a reference size that is no page's shape, a
// rectangle outside the page, too many entries) or StateError (areas that cannot be combined:
// a non-finite coordinate or a reference size that is not positive). Each message names
// `source`, the 1-based line and the text that failed.
void parseVerseLocations(const QString &text, double windowWidth, const QString &source,
                         const std::function<void(VerseLocationEntry &&)> &onEntry);

// Convenience for tools and checks: all entries, or the first error thrown.
QList<VerseLocationEntry> parseVerseLocations(const QString &text, double windowWidth, const QString &source);

} // namespace lumara
