#pragma once

#include <QString>
#include <QStringList>

namespace lumara::typeset {

struct CheckOptions {
    QString assetsDir;
    QString sourceDir;    // the mushaf source the assets were set from
    QStringList readings; // reading ids to check; all five when empty
};

// Checks typeset assets against their source: every reading has 604 page images that draw
// every verse exactly once, on its own pages, glyph for glyph; in "hafs" every
// verse-location file loads with the reader's own parser, lists the page's verses and
// chapter openings in order with rectangles inside the page that cover ink, and agrees with
// the chapter table's first-entry offsets. Returns one message per failure, naming the
// reading, page and verse; empty when all is well. Throws TypesetError when the source
// cannot be read.
QStringList checkAssets(const CheckOptions &options);

} // namespace lumara::typeset
