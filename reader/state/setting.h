#pragma once

#include "reader/state/view_fit.h"

#include <QString>
#include <cstdint>

namespace lumara {

// The reader's settings and navigation requests: one instance for the life of the reader
// screen, shared by reference and changed in place.
struct Setting {
    bool nightMode = false;
    // Id of the reading whose page images are shown ("hafs", "warsh", "qalon", "shubah", "douri").
    QString reading = QStringLiteral("hafs");
    // Current page index, 0..603.
    std::int64_t page = 0;
    // A reading change waits to be applied by the next rebuild of the pager.
    bool readingPending = false;
    // Chapter-table row chosen from the chapter menu, waiting for the next page change; -1 none.
    std::int64_t pendingChapterRow = -1;

    // How pages are fitted into the window.
    ViewFit viewFit = ViewFit::width;

    bool isHafs() const { return reading == QLatin1String("hafs"); }
};

} // namespace lumara
