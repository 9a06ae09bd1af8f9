#pragma once

#include "reader/state/region.h"

#include <QString>
#include <functional>

namespace lumara {

struct VerseLocationEntry {
    int aya = 0;   // verse number; 0 for a chapter opening
    int sura = 0;  // chapter number
    Region region; // union of the entry's rectangles scaled to the window width; may be empty
};

// Parses the text of a verse-location file for a window `windowWidth` logical pixels wide,
// handing each complete entry to onEntry in file order.
//
// Format: one entry per line (LF, CR or CRLF); fields separated by "ö": verse number, chapter
// number, rectangle list. The rectangle list is empty or "W,H-x,y,w,h-x,y,w,h..." where W,H
// is the reference size of the page image. Extra fields and extra numbers are ignored.
//
// Throws on the first bad line, after the entries before it were handed over: FormatError
// (not an integer, "Invalid double"), RangeError (missing field or number) or StateError
// (areas that cannot be combined, e.g. a non-finite coordinate). Each message names `source`,
// the 1-based line and the text that failed.
void parseVerseLocations(const QString &text, double windowWidth, const QString &source,
                         const std::function<void(VerseLocationEntry &&)> &onEntry);

// Convenience for tools and checks: all entries, or the first error thrown.
QList<VerseLocationEntry> parseVerseLocations(const QString &text, double windowWidth, const QString &source);

} // namespace lumara
