/*
 * Gathers measurements of drawn verse lines page by page and turns them into a table of measures
 * with violations and notes. From the third page on, addPage() sends each line through checks of
 * width, word gaps, ink and lengthened joins; the comparison with the printed lines runs apart
 * from these, on the opening pages too. Limits that one line can break are mostly recorded on the
 * spot, while those needing the whole reading (median gap, running scale, shares) wait as
 * collected samples. finish() evaluates copies of these, so it changes no counters, and it covers
 * just the pages added before it is called.
 */
#include "tools/typeset/typography_report.h"

#include "tools/typeset/page_geometry.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace lumara::typeset {

namespace {

constexpr int kFirstMeasuredPage = 3; // pages 1 and 2 are the opening pages, set narrower
// In page units, like the word positions; the tolerance for short lines follows from it as 0.005 *
// 860 = 4.3 units.
constexpr double kFullWidth = 860.0;
// A line is short when it falls this much short of its printed width.
constexpr double kShortTolerance = 0.005 * kFullWidth;
// Gap limits are multiples of a line's own natural space, so they hold unchanged for lines set at
// different scales.
constexpr double kMinGap = 0.8;
constexpr double kMaxGap = 1.6;
// Applies to the median gap of the whole reading, not to a single line, and can therefore be
// tighter than the limits above.
constexpr double kMinMedianGap = 1.0;
// Glyphs stand on the outline grid of the page images, so measured ratios are good to about
// half a per cent: a limit is broken only past that.
constexpr double kRatioTolerance = 0.005;
constexpr double kMaxMedianGap = 1.3;
// Serves a count in the report only; a gap this wide has already broken kMaxGap.
constexpr double kWideGap = 4.0;
// Lines scaled down by more than this are counted; by more than the limit, they break it.
constexpr double kNotedScaling = 0.001;
constexpr double kMaxScaling = 0.03;
// Compared as it stands, without the kRatioTolerance that the word gaps are granted.
constexpr double kMinInkGap = 1.0 / 3.0;
constexpr double kRegionTolerance = 0.5;
constexpr double kMaxMedianElongations = 4;
constexpr double kMaxWordsElongated = 0.35;
constexpr double kMaxElongation = 2.5; // em
// Lengthened joins beyond this many em are counted, as the eye finds them long.
constexpr double kLongElongation = 1.5;
// Lengths within this share of each other count as equal.
constexpr double kEqualLengths = 0.02;
// A centred line stands within this many units of the page's middle, as wide as its words
// at natural spaces within this share.
constexpr double kCentreTolerance = 1.0;
constexpr double kNaturalWidthTolerance = 0.01;

// Picks an actual sample by nearest rank and does not interpolate: for 4 values and q = 0.5 the
// index is 3 * 0.5 + 0.5 = 2, the upper of the two middle values; for 10 values and q = 0.9 it is
// 8.6, cut to 8. The vector is taken by value because nth_element reorders it.
template<typename T>
T quantile(std::vector<T> values, double q)
{
    // An empty sample gives zero, so finish() can still fill its rows; without this, size() - 1
    // would wrap around.
    if (values.empty())
        return T {};
    const auto at = values.begin() + std::ptrdiff_t(double(values.size() - 1) * q + 0.5);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

QString ratio(double value)
{
    return QString::number(value, 'f', 2) + u'x';
}

QString percent(double share)
{
    return QString::number(share * 100, 'f', 1) + u'%';
}

// Whether the rectangles, each grown by `grow` on every side, cover the box.
bool covers(const std::vector<QRectF> &rects, double grow, const QRectF &box)
{
    // Holds the parts of the box that no rectangle has covered yet. Each rectangle cuts its share
    // out of them, so several rectangles can cover a box together that none covers alone.
    std::vector<QRectF> uncovered {box};
    for (const QRectF &rect : rects) {
        const QRectF grown = rect.adjusted(-grow, -grow, grow, grow);
        std::vector<QRectF> rest;
        for (const QRectF &piece : uncovered) {
            const QRectF inside = piece.intersected(grown);
            // A piece that shares no area with the grown rectangle, even if their edges touch,
            // stays whole.
            if (inside.isEmpty()) {
                rest.push_back(piece);
                continue;
            }
            // What is left of the piece: the bands above and below, and beside the overlap.
            if (inside.top() > piece.top())
                rest.emplace_back(QPointF(piece.left(), piece.top()), QPointF(piece.right(), inside.top()));
            if (inside.bottom() < piece.bottom())
                rest.emplace_back(QPointF(piece.left(), inside.bottom()), QPointF(piece.right(), piece.bottom()));
            // The side pieces span only the height of the overlap, since the bands above and below
            // already take the full width; the remaining pieces therefore do not overlap. A box
            // 0..10 wide, overlapped over its full height at 0..6, leaves just the strip 6..10.
            if (inside.left() > piece.left())
                rest.emplace_back(QPointF(piece.left(), inside.top()), QPointF(inside.left(), inside.bottom()));
            if (inside.right() < piece.right())
                rest.emplace_back(QPointF(inside.right(), inside.top()), QPointF(piece.right(), inside.bottom()));
        }
        uncovered = std::move(rest);
    }
    return uncovered.empty();
}

// How far the box reaches out of the union of the rectangles: the largest distance (along
// either axis) of a point of the box from them; 0 inside, to a hundredth of a unit.
double excessOutside(const QRectF &box, const std::vector<QRectF> &rects)
{
    if (covers(rects, 0, box))
        return 0;
    // The growth is doubled until the box is covered, then the interval is halved, keeping
    // `inside` too small and `outside` large enough. A box reaching 3 units out brings `outside`
    // to 4, and the halving ends between 3 and 3.01. The box must have an area and the list at
    // least one rectangle, as only a growing rectangle can end the doubling.
    double inside = 0, outside = 1;
    while (!covers(rects, outside, box))
        outside *= 2;
    while (outside - inside > 0.01) {
        const double middle = (inside + outside) / 2;
        (covers(rects, middle, box) ? outside : inside) = middle;
    }
    // The covering end of the interval is returned, so the result errs upwards, by a hundredth at
    // most.
    return outside;
}

} // namespace

QString TypographyMeter::Worst::where() const
{
    return QStringLiteral("page %1 line %2").arg(page).arg(line);
}

TypographyMeter::TypographyMeter(TypographySettings settings) : _settings(std::move(settings))
{
}

// Entries pile up in the order of measuring, which need not be page order; finish() sorts them.
void TypographyMeter::violate(int page, int line, const QString &what)
{
    _violations.push_back({page, line, what});
}

void TypographyMeter::addPage(int page, const std::vector<DrawnLine> &lines, const VerseRegions *regions)
{
    // Pages before the first measured one add nothing to the samples, so their narrower setting
    // cannot shift the medians or shares of the reading.
    if (page >= kFirstMeasuredPage) {
        for (const DrawnLine &line : lines)
            measureLine(page, line, regions);
    }
    if (_settings.printedLines)
        compareWithPrint(page, lines);
}

// Requires a line with at least one word, as the extent is read from the first and last of them;
// DrawnWordReader::read() drops lines without words.
void TypographyMeter::measureLine(int page, const DrawnLine &line, const VerseRegions *regions)
{
    ++_lines;
    std::vector<DrawnWord> words = line.words;
    // Sorted by right edge, the words run from right to left, so neighbours in the vector are
    // neighbours on the page and front() and back() are the line's two ends.
    std::sort(words.begin(), words.end(), [](const DrawnWord &a, const DrawnWord &b) { return a.right > b.right; });

    // The printed width, from the rightmost word's right edge to the leftmost's left edge.
    const double share = _settings.listedShortLines ? PrintedLines::widthShare(page, line.number, true) : 1.0;
    const double printedWidth = share * kFullWidth;
    const double extent = words.front().right - words.back().left;
    // Builds the width the line would have with natural spaces and no lengthened joins. A word's
    // box includes its lengthenings, so these are taken off again: three words of 100 units each
    // with a space of 10 and one join lengthened by 15 give 20 + 300 - 15 = 305.
    double natural = line.naturalSpace * double(words.size() - 1);
    for (const DrawnWord &word : words) {
        natural += word.right - word.left;
        for (const double elongation : word.elongations)
            natural -= elongation;
    }
    measureElongations(page, line, extent);
    // This case has to come before the test for short lines: a properly centred chapter end is
    // narrower than the full width and would otherwise be reported as short.
    if (!_settings.listedShortLines && line.endsChapter && natural < geometry::kCentredChapterEndFill * kFullWidth) {
        // A chapter's last line far short of the block: at natural width, centred.
        ++_centredLines;
        const double middle = (words.front().right + words.back().left) / 2;
        // Both conditions are needed: the width shows that the spaces were not stretched, the
        // middle that the line is not merely pushed to one side. At a natural width of 300 the
        // extent may lie between 297 and 303.
        if (std::abs(extent - natural) > kNaturalWidthTolerance * natural
            || std::abs(middle - geometry::kPageWidth / 2.0) > kCentreTolerance)
            violate(page, line.number,
                    QStringLiteral("a chapter's last line %1 wide at natural spaces, set %2 wide from %3, not "
                                   "centred at its natural width")
                        .arg(natural, 0, 'f', 1)
                        .arg(extent, 0, 'f', 1)
                        .arg(words.back().left, 0, 'f', 1));
    } else if (extent < printedWidth - kShortTolerance) {
        // Only a lack of width counts here. At the full width of 860 a line is short below 855.7;
        // one that runs wider passes this test.
        ++_shortLines;
        violate(page, line.number,
                QStringLiteral("set %1 wide, short of its printed width %2")
                    .arg(extent, 0, 'f', 1)
                    .arg(printedWidth, 0, 'f', 1));
    }

    // The scale is just stored, since the running-text scale it is judged against is known only
    // when all lines are in.
    _scales.push_back({page, line.number, line.scale});

    // The starting values lie beyond the limits on the harmless side. A line of one word has no
    // gaps, keeps them, and so breaks no limit and replaces none of the recorded extremes.
    double narrowest = 1e9, widest = -1e9, closestInk = 1e9;
    for (std::size_t w = 0; w + 1 < words.size(); ++w) {
        const DrawnWord &right = words[w];
        const DrawnWord &left = words[w + 1];
        // From the left edge of the right-hand word to the right edge of its neighbour: 500 - 488
        // = 12 units at a natural space of 10 is a gap of 1.2. Overlapping boxes give a negative
        // gap, which the lower limit catches.
        const double gap = (right.left - left.right) / line.naturalSpace;
        _gaps.push_back(gap);
        narrowest = std::min(narrowest, gap);
        widest = std::max(widest, gap);
        // The overline of prostration reaches over the neighbours on purpose.
        if (!right.ink.isEmpty() && !left.ink.isEmpty() && !right.overlined && !left.overlined)
            closestInk = std::min(closestInk, (right.ink.left() - left.ink.right()) / line.naturalSpace);
    }
    if (narrowest < _narrowestGap.value)
        _narrowestGap = {narrowest, page, line.number};
    if (widest > _widestGap.value)
        _widestGap = {widest, page, line.number};
    if (widest >= kWideGap)
        ++_linesWithWideGap;
    // With the tolerance a line passes from 0.795 to 1.605. However many of its gaps are out of
    // range, it gets one violation, naming its two extremes.
    if (narrowest < kMinGap - kRatioTolerance || widest > kMaxGap + kRatioTolerance)
        violate(page, line.number,
                QStringLiteral("word gaps %1..%2 of a natural space (limit %3..%4)")
                    .arg(ratio(narrowest), ratio(widest), ratio(kMinGap), ratio(kMaxGap)));
    // If each pair was skipped for missing ink or an overline, closestInk is still 1e9 and the
    // line passes.
    if (closestInk < kMinInkGap) {
        ++_nearTouching;
        if (closestInk < _closestInk.value)
            _closestInk = {closestInk, page, line.number};
        violate(page, line.number,
                QStringLiteral("neighbouring words' ink %1 of a natural space apart (limit %2)")
                    .arg(ratio(closestInk), ratio(kMinInkGap)));
    }

    if (!_settings.withRegions || regions == nullptr)
        return;
    for (const DrawnWord &word : words) {
        if (word.ink.isEmpty())
            continue;
        const auto found = regions->find({word.chapter, word.verse});
        // A verse without an entry has no rectangles to measure from, so the ink's width plus
        // height stands in for the distance: a word of 12 by 8 units counts as 20 outside. This
        // also keeps excessOutside() from being asked about a verse that was not found.
        const double excess =
            found == regions->end() ? word.ink.width() + word.ink.height() : excessOutside(word.ink, found->second);
        if (excess <= kRegionTolerance)
            continue;
        ++_inkOutside;
        if (excess > _worstInkOutside.value)
            _worstInkOutside = {excess, page, line.number};
        violate(page, line.number,
                QStringLiteral("chapter %1 verse %2 word %3: ink %4 outside the verse's region (limit %5)")
                    .arg(word.chapter)
                    .arg(word.verse)
                    .arg(word.firstNumber)
                    .arg(excess, 0, 'f', 2)
                    .arg(kRegionTolerance));
    }
}

// Judges the lengthened joins of one line and decides whether overlong ones are violations or only
// a note. `extent` is the set width from measureLine(), the width the words had to fill.
void TypographyMeter::measureElongations(int page, const DrawnLine &line, double extent)
{
    // The widest the words can be set within the limits: the widest spaces and every join
    // they may lengthen drawn out to the longest.
    double reach = kMaxGap * line.naturalSpace * double(line.words.size() - 1);
    for (const DrawnWord &word : line.words) {
        // `places` counts the joins a word offers, used or not, so the lengthenings already in its
        // box are subtracted below. Two words of 100 units with one place each, a space of 10, an
        // em of 20 and one lengthening of 30 reach 16 + 200 + 100 - 30 = 286, enough for a line of
        // 250 but not for one of 300.
        reach += word.right - word.left + word.places * kMaxElongation * line.em;
        for (const double elongation : word.elongations)
            reach -= elongation;
    }
    const bool fillable = reach >= extent;
    // Held back until the whole line has been read, because an unfillable line replaces them with
    // a single note.
    std::vector<LineViolation> lengthViolations;
    int count = 0;
    double bar = 0, shortest = 1e9, longest = 0;
    bool placeLeft = false, secondJoin = false;
    int longOnes = 0;
    for (const DrawnWord &word : line.words) {
        ++_words;
        count += int(word.elongations.size());
        if (!word.elongations.empty())
            ++_wordsElongated;
        if (word.elongations.size() >= 2) {
            ++_wordsElongatedTwice;
            secondJoin = true;
        }
        // Only a word with no lengthening at all counts as having a place left; a free join in a
        // word already lengthened does not make a second one elsewhere needless.
        if (word.elongations.empty() && word.places > 0)
            placeLeft = true;
        if (!word.elongations.empty() && word.letters <= 2) {
            ++_shortWordElongations;
            violate(page, line.number,
                    QStringLiteral("chapter %1 verse %2 word %3 of %4 letters lengthened")
                        .arg(word.chapter)
                        .arg(word.verse)
                        .arg(word.firstNumber)
                        .arg(word.letters));
        }
        for (const double elongation : word.elongations) {
            bar += elongation;
            shortest = std::min(shortest, elongation);
            longest = std::max(longest, elongation);
            // Measured in em, lengths compare across scales: 44 units at an em of 20 are 2.2 em,
            // counted as long but within the limit.
            const double ems = elongation / line.em;
            _elongationEms.push_back(ems);
            longOnes += ems > kLongElongation ? 1 : 0;
            if (ems > _longestElongation.value)
                _longestElongation = {ems, page, line.number};
            if (ems > kMaxElongation + kRatioTolerance)
                lengthViolations.push_back({page, line.number,
                                            QStringLiteral("chapter %1 verse %2 word %3 lengthened %4 em (limit %5)")
                                                .arg(word.chapter)
                                                .arg(word.verse)
                                                .arg(word.firstNumber)
                                                .arg(ems, 0, 'f', 2)
                                                .arg(kMaxElongation)});
        }
    }
    // Being unfillable matters only if a join is in fact too long. Such a line goes to the notes
    // and leaves _tooLongElongations alone, so it does not fail the reading.
    if (!lengthViolations.empty() && !fillable) {
        _unfillableLines.push_back({page, line.number,
                                    QStringLiteral("its words reach %1 of its %2 within the limits; lengthened up to "
                                                   "%3 em")
                                        .arg(reach, 0, 'f', 1)
                                        .arg(extent, 0, 'f', 1)
                                        .arg(longest / line.em, 0, 'f', 2)});
    } else {
        _tooLongElongations += int(lengthViolations.size());
        _violations.insert(_violations.end(), lengthViolations.begin(), lengthViolations.end());
    }
    // Tested after the loop because the word with a free place may come before or after the one
    // lengthened twice.
    if (secondJoin && placeLeft) {
        ++_needlessSecondJoins;
        violate(page, line.number, QStringLiteral("a word lengthened twice while another has a place left"));
    }
    // Lines without lengthened joins add a zero, so the median and p90 in the report are taken
    // over all measured lines.
    _elongationsPerLine.push_back(count);
    _longElongations += longOnes;
    _linesWithLongElongations += longOnes > 0 ? 1 : 0;
    const double barShare = extent > 0 ? bar / extent : 0;
    _barShares.push_back(barShare);
    if (barShare > _largestBarShare.value)
        _largestBarShare = {barShare, page, line.number};
    // One lengthening has nothing to be equal to, so the comparison starts at two. With the
    // shortest at 20 units, the line counts as equal up to a longest of 20.4.
    if (count >= 2) {
        ++_linesWithSeveralElongations;
        if (longest <= shortest * (1 + kEqualLengths))
            ++_linesWithEqualElongations;
    }
}

// Word numbers of two readings match only where their verses count the same words. Each hafs verse
// from the line's first to its last is checked, across a chapter boundary too, as the keys are
// ordered by chapter and then verse. One verse that differs or is absent from this reading's
// counts rules the line out.
bool TypographyMeter::comparable(const PrintedLine &printed) const
{
    if (_settings.hafsWordCounts == nullptr)
        return true;
    const auto &counts = _settings.wordCounts;
    const VerseKey first {printed.first.chapter, printed.first.verse};
    const VerseKey last {printed.last.chapter, printed.last.verse};
    for (auto it = _settings.hafsWordCounts->lower_bound(first);
         it != _settings.hafsWordCounts->end() && it->first <= last; ++it) {
        const auto own = counts.find(it->first);
        if (own == counts.end() || own->second != it->second)
            return false;
    }
    return true;
}

void TypographyMeter::compareWithPrint(int page, const std::vector<DrawnLine> &lines)
{
    // The loop runs over the printed lines, so a printed line with no drawn counterpart is also
    // compared and counts against the match.
    for (const PrintedLine &printed : _settings.printedLines->onPage(page)) {
        if (!comparable(printed))
            continue;
        ++_printedCompared;
        const auto drawn = std::find_if(lines.begin(), lines.end(),
                                        [&](const DrawnLine &line) { return line.number == printed.line; });
        WordRef first, last;
        if (drawn != lines.end() && !drawn->words.empty()) {
            // Here the words are taken in the order they were read, not sorted by position as in
            // measureLine(), so the ends are the first and last words of the text.
            const DrawnWord &right = drawn->words.front();
            const DrawnWord &left = drawn->words.back();
            first = {right.chapter, right.verse, right.firstNumber};
            // One drawn word may hold several counted words, so the right end gives its first
            // number and the left end its last: a final word numbered 4..5 ends the line at 5.
            last = {left.chapter, left.verse, left.lastNumber};
        }
        if (first == printed.first && last == printed.last) {
            ++_printedMatched;
            continue;
        }
        violate(page, printed.line,
                drawn == lines.end() ? QStringLiteral("holds no verse words, printed %1..%2")
                                           .arg(wordRefText(printed.first), wordRefText(printed.last))
                                     : QStringLiteral("holds %1..%2, printed %3..%4")
                                           .arg(wordRefText(first), wordRefText(last), wordRefText(printed.first),
                                                wordRefText(printed.last)));
    }
}

ReadingTypography TypographyMeter::finish() const
{
    ReadingTypography report;
    report.reading = _settings.reading;
    // A copy, because the scaling violations found below are added to it and finish() has to leave
    // the meter unchanged.
    std::vector<LineViolation> violations = _violations;
    QStringList readingViolations;
    const auto row = [&](const QString &measure, const QString &value, const QString &limit, bool met) {
        report.rows.push_back({measure, value, limit, met});
    };

    row(QStringLiteral("verse lines measured"), QString::number(_lines), QStringLiteral("-"), true);
    row(QStringLiteral("short or centred lines"), QString::number(_shortLines), QStringLiteral("0"), _shortLines == 0);

    std::vector<double> gaps = _gaps;
    double median = 0;
    if (!gaps.empty()) {
        // Only the middle element needs its final place, so a partial ordering will do. With an
        // even number of gaps this takes the upper middle one, as quantile() does.
        std::nth_element(gaps.begin(), gaps.begin() + std::ptrdiff_t(gaps.size() / 2), gaps.end());
        median = gaps[gaps.size() / 2];
    }
    const bool medianMet =
        gaps.empty() || (median >= kMinMedianGap - kRatioTolerance && median <= kMaxMedianGap + kRatioTolerance);
    row(QStringLiteral("word gap median"), gaps.empty() ? QStringLiteral("-") : ratio(median),
        ratio(kMinMedianGap) + QStringLiteral("..") + ratio(kMaxMedianGap), medianMet);
    if (!medianMet)
        readingViolations << QStringLiteral("%1: median word gap %2 of a natural space (limit %3..%4)")
                                 .arg(_settings.reading, ratio(median), ratio(kMinMedianGap), ratio(kMaxMedianGap));
    // Without any gaps the recorded extremes are still their starting values of 1e9 and -1e9, so
    // the reading passes and the row shows a dash.
    const bool gapsMet = gaps.empty()
        || (_narrowestGap.value >= kMinGap - kRatioTolerance && _widestGap.value <= kMaxGap + kRatioTolerance);
    row(QStringLiteral("word gap min, max"),
        gaps.empty()
            ? QStringLiteral("-")
            : QStringLiteral("%1 (%2), %3 (%4)")
                  .arg(ratio(_narrowestGap.value), _narrowestGap.where(), ratio(_widestGap.value), _widestGap.where()),
        ratio(kMinGap) + QStringLiteral("..") + ratio(kMaxGap), gapsMet);
    row(QStringLiteral("lines with a gap >= 4x"), QString::number(_linesWithWideGap), QStringLiteral("-"), true);

    // The running-text scale: the most common line scale.
    std::map<qint64, int> scaleCounts;
    // Rounding to seven decimals puts scales that differ by mere floating-point noise under one
    // key. If two scales are equally common, the smaller is taken, as the map is sorted and
    // max_element returns the first maximum.
    for (const LineScale &line : _scales)
        ++scaleCounts[qRound64(line.scale * 1e7)];
    const auto common = std::max_element(scaleCounts.begin(), scaleCounts.end(),
                                         [](const auto &a, const auto &b) { return a.second < b.second; });
    int scaledLines = 0;
    Worst mostScaled {0};
    if (common != scaleCounts.end()) {
        const double runningScale = double(common->first) / 1e7;
        for (const LineScale &line : _scales) {
            // Relative to the running scale: 0.024 against 0.025 is 4 % down, which is counted and
            // also breaks the limit. Lines set larger give a negative value and are passed over.
            const double down = 1 - line.scale / runningScale;
            if (down <= kNotedScaling)
                continue;
            ++scaledLines;
            if (down > mostScaled.value)
                mostScaled = {down, line.page, line.line};
            if (down > kMaxScaling)
                violations.push_back({line.page, line.line,
                                      QStringLiteral("scaled down %1 from the running text (limit %2)")
                                          .arg(percent(down), percent(kMaxScaling))});
        }
    }
    row(QStringLiteral("lines scaled down > 0.1%"),
        scaledLines == 0
            ? QStringLiteral("0")
            : QStringLiteral("%1, worst %2 (%3)").arg(scaledLines).arg(percent(mostScaled.value), mostScaled.where()),
        QStringLiteral("none > ") + percent(kMaxScaling), mostScaled.value <= kMaxScaling);

    if (!_settings.listedShortLines)
        row(QStringLiteral("chapter-final lines centred"), QString::number(_centredLines), QStringLiteral("-"), true);

    const int medianElongations = quantile(_elongationsPerLine, 0.5);
    const bool elongationsMet = medianElongations <= kMaxMedianElongations;
    row(QStringLiteral("lengthened joins per line"),
        QStringLiteral("median %1, p90 %2, max %3")
            .arg(medianElongations)
            .arg(quantile(_elongationsPerLine, 0.9))
            .arg(quantile(_elongationsPerLine, 1.0)),
        QStringLiteral("median <= ") + QString::number(kMaxMedianElongations), elongationsMet);
    if (!elongationsMet)
        readingViolations << QStringLiteral("%1: a median of %2 lengthened joins a line (limit %3)")
                                 .arg(_settings.reading)
                                 .arg(medianElongations)
                                 .arg(kMaxMedianElongations);
    // A reading without words gets a share of zero in place of a division by zero. The "twice"
    // figure in the row is a share of the lengthened words, not of all words.
    const double elongatedShare = _words == 0 ? 0 : double(_wordsElongated) / _words;
    const bool elongatedMet = elongatedShare <= kMaxWordsElongated;
    row(QStringLiteral("words lengthened"),
        QStringLiteral("%1, twice %2 of them")
            .arg(percent(elongatedShare),
                 percent(_wordsElongated == 0 ? 0 : double(_wordsElongatedTwice) / _wordsElongated)),
        QStringLiteral("<= ") + percent(kMaxWordsElongated), elongatedMet);
    if (!elongatedMet)
        readingViolations << QStringLiteral("%1: %2 of the words lengthened (limit %3)")
                                 .arg(_settings.reading, percent(elongatedShare), percent(kMaxWordsElongated));
    row(QStringLiteral("longest lengthened join"),
        QStringLiteral("%1 em (%2), %3 over the limit where it can be kept")
            .arg(QString::number(_longestElongation.value, 'f', 2), _longestElongation.where())
            .arg(_tooLongElongations),
        QStringLiteral("<= ") + QString::number(kMaxElongation) + QStringLiteral(" em"), _tooLongElongations == 0);
    row(QStringLiteral("lengthened join lengths"),
        QStringLiteral("median %1 em, %2 longer than %3 em on %4 lines")
            .arg(QString::number(quantile(_elongationEms, 0.5), 'f', 2))
            .arg(_longElongations)
            .arg(kLongElongation)
            .arg(_linesWithLongElongations),
        QStringLiteral("-"), true);
    row(QStringLiteral("lines too few joins can fill"), QString::number(_unfillableLines.size()), QStringLiteral("-"),
        true);
    // Listed in the order the pages were added; unlike the violations, the notes are not sorted
    // here.
    for (const LineViolation &line : _unfillableLines)
        report.notes << QStringLiteral("%1 page %2 line %3: %4")
                            .arg(_settings.reading)
                            .arg(line.page)
                            .arg(line.line)
                            .arg(line.what);
    row(QStringLiteral("words of 1-2 letters lengthened"), QString::number(_shortWordElongations), QStringLiteral("0"),
        _shortWordElongations == 0);
    row(QStringLiteral("needless second joins"), QString::number(_needlessSecondJoins), QStringLiteral("0"),
        _needlessSecondJoins == 0);
    row(QStringLiteral("bar share of a line"),
        QStringLiteral("median %1, p90 %2, max %3 (%4)")
            .arg(percent(quantile(_barShares, 0.5)), percent(quantile(_barShares, 0.9)),
                 percent(_largestBarShare.value), _largestBarShare.where()),
        QStringLiteral("-"), true);
    row(QStringLiteral("lines of equal lengthenings"),
        QStringLiteral("%1 of %2 with two or more").arg(_linesWithEqualElongations).arg(_linesWithSeveralElongations),
        QStringLiteral("-"), true);

    // The closest distance is printed only when a line was counted; before that it is still the
    // starting value of 1e9.
    row(QStringLiteral("near-touching words"),
        _nearTouching == 0 ? QStringLiteral("0")
                           : QStringLiteral("%1, closest %2 (%3)")
                                 .arg(_nearTouching)
                                 .arg(ratio(_closestInk.value), _closestInk.where()),
        QStringLiteral(">= ") + ratio(kMinInkGap), _nearTouching == 0);

    if (_settings.withRegions)
        row(QStringLiteral("words' ink outside regions"),
            _inkOutside == 0 ? QStringLiteral("0")
                             : QStringLiteral("%1, worst %2 (%3)")
                                   .arg(_inkOutside)
                                   .arg(QString::number(_worstInkOutside.value, 'f', 2), _worstInkOutside.where()),
            QStringLiteral("<= ") + QString::number(kRegionTolerance), _inkOutside == 0);

    // When no printed line was comparable, the share is set to 100 % and the row is met, because 0
    // equals 0.
    if (_settings.printedLines)
        row(QStringLiteral("lines holding the printed words"),
            QStringLiteral("%1 (%2 of %3)")
                .arg(percent(_printedCompared == 0 ? 1.0 : double(_printedMatched) / _printedCompared))
                .arg(_printedMatched)
                .arg(_printedCompared),
            QStringLiteral("100%"), _printedMatched == _printedCompared);

    // Sorting is needed because pages may come in any order and the scaling violations were
    // appended last. Being stable, it keeps the messages of one line in the order they were found.
    std::stable_sort(violations.begin(), violations.end(), [](const LineViolation &a, const LineViolation &b) {
        return std::pair(a.page, a.line) < std::pair(b.page, b.line);
    });
    // Messages about the reading as a whole have no page to sort by, so they go in front of the
    // sorted ones.
    report.violations = readingViolations;
    for (const LineViolation &violation : violations)
        report.violations << QStringLiteral("%1 page %2 line %3: %4")
                                 .arg(_settings.reading)
                                 .arg(violation.page)
                                 .arg(violation.line)
                                 .arg(violation.what);
    return report;
}

} // namespace lumara::typeset
