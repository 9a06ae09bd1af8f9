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
    // Lines named without breaking a limit: those whose words cannot be lengthened within the
    // limits to their width (too few joins to lengthen), in page order.
    QStringList notes;
};

struct TypographySettings {
    QString reading;
    // Verse lines keep the print's short widths of the hafs page layout (printedWidthShare);
    // otherwise every verse line of pages 3..604 runs the full width.
    bool listedShortLines = false;
    // Otherwise a line that ends a chapter and whose words at natural spaces fill less than
    // kCentredChapterEndFill of the text width is set at that natural width, centred.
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
// - the printed lines hold the printed first and last words;
// - lengthened joins as a calligrapher places them: a median of at most 4 a line, at most 35%
//   of the words lengthened, none longer than 2.5 em, none in a word of one or two letters,
//   and a second in one word only when no other word of the line has a place for one; a line
//   whose words have too few joins to reach its width within these limits is named instead.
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
    void measureElongations(int page, const DrawnLine &line, double extent);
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
    int _centredLines = 0;
    std::vector<int> _elongationsPerLine;
    int _words = 0;
    int _wordsElongated = 0;
    int _wordsElongatedTwice = 0;
    Worst _longestElongation {0};
    std::vector<double> _elongationEms;
    int _longElongations = 0;
    int _linesWithLongElongations = 0;
    int _tooLongElongations = 0;
    int _shortWordElongations = 0;
    int _needlessSecondJoins = 0;
    std::vector<LineViolation> _unfillableLines;
    std::vector<double> _barShares;
    Worst _largestBarShare {0};
    int _linesWithSeveralElongations = 0;
    int _linesWithEqualElongations = 0;
    int _printedCompared = 0;
    int _printedMatched = 0;
    std::vector<LineViolation> _violations;
};

} // namespace lumara::typeset
