#pragma once

#include "tools/typeset/typography_report.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace lumara::typeset {

struct CheckOptions {
    QString assetsDir;
    QString sourceDir;    // the mushaf source the assets were set from
    QStringList readings; // reading ids to check; all five when empty
};

// What checkAssets found.
struct CheckReport {
    // One message per way the assets disagree with their source, naming the reading, page
    // and verse; empty when all is well.
    QStringList failures;
    // The typography of each reading checked, in the order checked.
    std::vector<ReadingTypography> readings;
    // Bytes of all files in the assets folder.
    qint64 assetBytes = 0;

    bool assetSizeMet() const;
    // Every broken limit of the typography and of the assets' size, naming the reading, page
    // and line where there is one; empty when the pages meet them all.
    QStringList limitViolations() const;
};

// Checks typeset assets against their source: every reading has 604 page images (plain or
// gzip-compressed SVG) that draw every verse exactly once, on its own pages, glyph for
// glyph; in "hafs" every verse-location file loads with the reader's own parser, lists the
// page's verses and chapter openings in order with rectangles inside the page that cover
// ink, and agrees with the chapter table's first-entry offsets. Measures the typography of
// every reading's verse lines (see TypographyMeter) against the printed hafs lines
// (hafs-lines.tsv of the source), and the assets' size. Throws TypesetError when the source
// cannot be read.
CheckReport checkAssets(const CheckOptions &options);

} // namespace lumara::typeset
