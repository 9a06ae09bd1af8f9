#pragma once

#include "tools/typeset/page_layout.h"

#include <QByteArray>
#include <QRectF>

#include <vector>

namespace lumara::typeset {

// One entry of a page's verse-location file: a verse, or a chapter opening (verse 0) that
// covers its basmala line. Rectangles are in reference units, one per line.
struct VerseLocation {
    int chapter = 0;
    int verse = 0;
    std::vector<QRectF> rects;
};

// The entries of a page in recitation order. Openings of chapters 1 and 9 are no entries.
std::vector<VerseLocation> verseLocations(const PageLayout &layout);

// The verse-location file: per entry "verse ö chapter ö W,H-x,y,w,h-...", one per line.
QByteArray writeVerseLocations(const std::vector<VerseLocation> &entries);

} // namespace lumara::typeset
