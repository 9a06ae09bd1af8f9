#pragma once

#include <QString>

namespace lumara {

// A small book written once per test process into a temporary folder: for the readings
// "hafs" and "warsh", 604 page images of 400 x 600 (a white page with a black frame), and for
// every page a verse-location file of kEntriesPerPage verses of chapter 2, entry k covering
// the band y = 20k + 4 .. 20k + 20 across the page (at a window 400 wide). Its hafs search
// index holds two verses on page 6, 2:1 "كلمة رب" and 2:2 "كلمة"; its hizb table the quarters
// of hizb 1, beginning on pages 1, 5, 7 and 9, and hizb 2 from page 11.
struct TinyBook {
    static constexpr int kEntriesPerPage = 24;
    static constexpr int kPageWidth = 400;
    static constexpr int kPageHeight = 600;

    static const QString &folder();
    // A point inside entry k's band, in page-image coordinates at width 400.
    static double entryY(int entry) { return 20.0 * entry + 12.0; }
};

} // namespace lumara
