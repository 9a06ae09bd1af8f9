#pragma once

#include "tools/typeset/printed_lines.h"
#include "tools/typeset/typography_words.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace lumara::typeset {

// One measure of a reading's typography: its value, its limit and whether it keeps it.
struct MeasureRow {
    QString measure;
    QString value;
    QString limit; // "-" for a figure without a limit of its own
    bool met = true;
};

// The typography of one reading's pages.
struct ReadingTypography {
    QString reading;
    std::vector<MeasureRow> rows;
    // One message per broken limit: "<reading> page P line L: ..." for a line, "<reading>:
    // ..." for the reading as a whole; lines in page order.
    QStringList violations;
};

struct TypographySettings {
    QString reading;
    // Verse lines keep the print's short widths of the hafs page layout (printedWidthShare);
    // otherwise every verse line of pages 3..604 runs the full width.
    bool listedShortLines = false;
    // When set, verse lines are compared with these printed lines.
    const PrintedLines *printedLines = nullptr;
    // Counted words per verse of this reading and, when set, of hafs: then a printed line is
    // compared only when each of its verses counts as many words here as in hafs.
    std::map<VerseKey, int> wordCounts;
    const std::map<VerseKey, int> *hafsWordCounts = nullptr;
    // Whether pages come with their verse-location rectangles, which must hold the words' ink.
    bool withRegions = false;
};

// Each verse's verse-location rectangles on one page, in page units.
using VerseRegions = std::map<VerseKey, std::vector<QRectF>>;

// Measures the verse lines of a reading's pages against the limits of print-quality
// typography (all on pages 3..604; the line comparison on every listed page):
// - every verse line spans its printed width (full text width 860, or the print's share);
// - word gaps (between advance boxes) 0.8x..1.6x the font's natural space, median
//   1.0x..1.3x;
// - no line scaled down by more than 3% from the reading's running-text size (its most
//   common line scale);
// - neighbouring words' ink at least a third of a natural space apart (but next to a word
//   with the overline of prostration, which runs on over its neighbours);
// - every word's ink inside its verse's rectangles, within half a unit;
// - the printed lines hold the printed first and last words.
class TypographyMeter {
public:
    explicit TypographyMeter(TypographySettings settings);

    // Pages may come in any order; `regions` when the settings ask for them.
    void addPage(int page, const std::vector<DrawnLine> &lines, const VerseRegions *regions = nullptr);
    ReadingTypography finish() const;

private:
    struct LineViolation {
        int page = 0;
        int line = 0;
        QString what;
    };
    struct Worst {
        double value = 0;
        int page = 0;
        int line = 0;
        QString where() const;
    };
    struct LineScale {
        int page = 0;
        int line = 0;
        double scale = 0;
    };

    void measureLine(int page, const DrawnLine &line, const VerseRegions *regions);
    void compareWithPrint(int page, const std::vector<DrawnLine> &lines);
    bool comparable(const PrintedLine &printed) const;
    void violate(int page, int line, const QString &what);

    TypographySettings _settings;
    int _lines = 0;
    int _shortLines = 0;
    std::vector<double> _gaps;
    int _linesWithWideGap = 0;
    Worst _narrowestGap {1e9};
    Worst _widestGap {-1e9};
    std::vector<LineScale> _scales;
    int _nearTouching = 0;
    Worst _closestInk {1e9};
    int _inkOutside = 0;
    Worst _worstInkOutside {0};
    int _printedCompared = 0;
    int _printedMatched = 0;
    std::vector<LineViolation> _violations;
};

} // namespace lumara::typeset
