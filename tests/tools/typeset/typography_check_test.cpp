// The typography measures of the asset check on handmade pages: hafs page 3 set from its
// printed lines, filled to the full width by lengthened joins of up to two em in its words of
// three letters or more, then broken one way at a time.
#include "tools/typeset/font_em.h"
#include "tools/typeset/glyph_shaper.h"
#include "tools/typeset/gzip_compression.h"
#include "tools/typeset/reading_source.h"
#include "tools/typeset/svg_page_reader.h"
#include "tools/typeset/typeset_error.h"
#include "tools/typeset/printed_lines.h"
#include "tools/typeset/typography_report.h"
#include "tools/typeset/typography_words.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include <functional>
#include <optional>
#include <set>

using namespace lumara::typeset;

namespace {

// Builds page images as SVG from the words of a reading and its printed line breaks, reads them
// back and checks which typography violations come out. Data runs from printedPage through an
// optional edit of the lines to writePage, then into measure, which passes the drawn words to a
// TypographyMeter. The source, the printed lines and the shaper are loaded once and shared by the
// tests, so edits belong on the copies that printedPage returns, before writePage is called. A
// separate table at the end checks how verse tokens map to counted words.
const QString kSource = QStringLiteral(LUMARA_MUSHAF_SOURCE_DIR);
constexpr int kPage = 3;
// The text block runs from 70 to 930 in an image 1000 units wide, leaving equal margins. writePage
// and fullRegions both place line l from kBlockTop and kLineHeight, so the regions follow the
// drawn lines when these values change.
constexpr double kTextLeft = 70;
constexpr double kTextWidth = 860;
constexpr double kBlockTop = 100;
constexpr double kLineHeight = 92;

const ReadingSource &hafs()
{
    static const ReadingSource source = loadReadingSource(kSource, QStringLiteral("hafs"));
    return source;
}

const PrintedLines &printedLines()
{
    static const PrintedLines lines = PrintedLines::load(kSource);
    return lines;
}

GlyphShaper &shaper()
{
    // Asking for hafs().font here constructs the reading source first, so at exit the source is
    // destroyed after the shaper that was built from its font.
    static GlyphShaper instance(hafs().font);
    return instance;
}

// The fixtures draw every glyph with ink as one use of its own outline.
std::vector<QByteArray> fixtureUseIds(std::uint32_t glyph)
{
    if (shaper().inkBox(glyph).isEmpty())
        return {};
    // writePage gives the outlines in its defs the same 'g' plus glyph number, and DrawnWordReader
    // receives this function too, so the writer and the reader agree on which glyph a use stands
    // for.
    return {'g' + QByteArray::number(glyph)};
}

struct FixtureWord {
    VerseKey verse;
    QString text;
};

struct FixtureLine {
    std::vector<FixtureWord> words;                       // reading order
    double gap = 1;                                       // word gaps in natural spaces
    // The index counts from 0 and the number replaces `gap` instead of multiplying it: {1, 2.0}
    // puts two spaces after the second word.
    std::optional<std::pair<std::size_t, double>> oddGap; // the gap after one word, instead
    // A smaller line is still filled to the full width, because writePage then gives it more
    // elongation to share out.
    double size = 1;                                      // the line's scale relative to the page's
    bool fill = true;                                     // stretched to the full width; else centred
    double longestJoin = 2;                               // in em
    bool shortWordsToo = false;                           // lengthen words of one or two letters
};

// Vowel signs lie outside both ranges and are not counted, so "مِن" has two letters although it
// holds three characters.
int arabicLetters(const QString &word)
{
    return int(std::count_if(word.begin(), word.end(), [](QChar c) {
        return (c.unicode() >= 0x0621 && c.unicode() <= 0x064A) || (c.unicode() >= 0x0671 && c.unicode() <= 0x06D3);
    }));
}

// A hafs page with the words of its printed lines.
std::vector<FixtureLine> printedPage(int page = kPage)
{
    // Holds only verses that start on the page. A printed line that continues a verse from an
    // earlier page would make the `at` below throw.
    std::map<VerseKey, QStringList> words;
    for (const VerseRecord &verse : hafs().verses) {
        if (verse.firstPage == page)
            words[{verse.chapter, verse.verse}] = verseWords(verse.text);
    }
    std::vector<FixtureLine> lines;
    for (const PrintedLine &printed : printedLines().onPage(page)) {
        FixtureLine line;
        // The first verse starts at the line's first printed word and the last one ends at its
        // last printed word; verses between are taken whole. For a line printed as 2:6:10..2:7:7
        // this gives verse 6 from word 10 to its end, then words 1 to 7 of verse 7. Both ends are
        // looked up in the first word's chapter, so a line has to stay within one chapter.
        for (int number = printed.first.verse; number <= printed.last.verse; ++number) {
            const QStringList &verse = words.at({printed.first.chapter, number});
            const int first = number == printed.first.verse ? printed.first.word : 1;
            const int last = number == printed.last.verse ? printed.last.word : int(verse.size());
            for (int w = first; w <= last; ++w)
                line.words.push_back({{printed.first.chapter, number}, verse.at(w - 1)});
        }
        lines.push_back(line);
    }
    return lines;
}

// Fixed notation keeps exponents out of the SVG, at the price of rounding to four decimals.
QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 4);
}

// A page image of the lines, and the glyph ids each verse class draws. Each line's words of
// two or more inked glyphs (and three letters or more) are lengthened in turn, up to the
// line's longest join each, until the line is full: by a bar between their first and second
// glyph, as the typesetter draws lengthened joins.
struct PageImage {
    QByteArray svg;
    // Keyed by verse class such as "v2-8", with ids in drawing order and repeats kept, because the
    // gzip test compares it for equality with the uses read back.
    QHash<QByteArray, QList<QByteArray>> glyphIds;
};

PageImage writePage(const std::vector<FixtureLine> &lines)
{
    const double space = shaper().spaceAdvance();
    // Measures in font units before any lengthening and without regard to the line's size. Gaps
    // count between words only, so a line of n words has n - 1 of them.
    const auto naturalWidth = [&](const FixtureLine &line) {
        double width = 0;
        for (std::size_t w = 0; w < line.words.size(); ++w) {
            width += shaper().shape(line.words[w].text).advance;
            if (w + 1 < line.words.size())
                width += space * (line.oddGap && line.oddGap->first == w ? line.oddGap->second : line.gap);
        }
        return width;
    };
    double widest = 0;
    for (const FixtureLine &line : lines)
        widest = std::max(widest, naturalWidth(line));
    // Page units per font unit: every line needs some elongation to fill the width.
    const double pageScale = 0.97 * kTextWidth / widest;

    PageImage image;
    // The groups are collected apart from the header because the defs in front of them can be
    // written only once the loop has found which glyphs are drawn.
    QByteArray body;
    QSet<std::uint32_t> drawn;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const FixtureLine &line = lines[l];
        const double scale = pageScale * line.size;
        const double natural = naturalWidth(line);
        // The missing width in font units. The widest line at size 1 covers 0.97 of the text
        // width, so it needs natural / 0.97 - natural, about 3.1% of its natural width; at size
        // 0.95 that grows to about 8.5%. A line that is not filled gets 0 and is centred by
        // originX.
        double elongation = line.fill ? kTextWidth / scale - natural : 0;
        const double originX = kTextLeft + (kTextWidth - (natural + elongation) * scale) / 2;
        const double baseline = kBlockTop + double(l) * kLineHeight + 0.6 * kLineHeight;
        // The factor kOutlineUnit cancels the division by it in the coordinates below, so a
        // position of x font units lands at originX + x * scale.
        const QByteArray transform = "matrix(" + number(scale * GlyphShaper::kOutlineUnit) + " 0 0 "
            + number(scale * GlyphShaper::kOutlineUnit) + ' ' + number(originX) + ' ' + number(baseline) + ')';
        // Words are set from the right edge leftwards. Elongation that the words cannot take up
        // therefore stays as empty space at the left end of the line.
        double x = natural + elongation; // font units from the line's left edge
        QByteArray groupClass;
        for (std::size_t w = 0; w < line.words.size(); ++w) {
            const FixtureWord &word = line.words[w];
            const QByteArray verseClass =
                'v' + QByteArray::number(word.verse.first) + '-' + QByteArray::number(word.verse.second);
            // Neighbouring words of one verse share a group, and a new one opens when the verse
            // changes. Groups of a line carry the same transform, so x keeps running across them.
            // The closing tag after the loop relies on the line having at least one word.
            if (verseClass != groupClass) {
                if (!groupClass.isEmpty())
                    body += "</g>\n";
                body += "<g class=\"" + verseClass + "\" transform=\"" + transform + "\">";
                groupClass = verseClass;
            }
            const ShapedWord &shape = shaper().shape(word.text);
            std::size_t inked = 0;
            for (const ShapedGlyph &glyph : shape.glyphs)
                inked += fixtureUseIds(glyph.glyph).size();
            const double em = fontUnitsPerEm(hafs().font);
            // A bar needs an inked glyph on either side, hence the minimum of two whatever
            // shortWordsToo says.
            const bool lengthens = inked >= 2 && (line.shortWordsToo || arabicLetters(word.text) >= 3);
            // Words take what they can in reading order. With 3 em to fill and a longest join of 2
            // em, the first suitable word gets 2 em, the second 1 em and the rest nothing. The
            // case that lengthens a two-letter word depends on this, as that word stands first on
            // its line.
            const double stretch = elongation > 0 && lengthens ? std::min(elongation, line.longestJoin * em) : 0;
            elongation -= stretch;
            // Moves x from the word's right edge to its left edge; the glyph offsets below count
            // from there.
            x -= shape.advance + stretch;
            double shift = 0;
            for (const ShapedGlyph &glyph : shape.glyphs) {
                for (const QByteArray &id : fixtureUseIds(glyph.glyph)) {
                    body += "<use xlink:href=\"#" + id + "\" x=\""
                        + number((x + shift + glyph.x) / GlyphShaper::kOutlineUnit) + "\" y=\""
                        + number(double(glyph.y) / GlyphShaper::kOutlineUnit) + "\"/>";
                    image.glyphIds[verseClass] << id;
                    drawn.insert(glyph.glyph);
                    // A shift of 0 marks the first inked glyph, so a word gets one bar at most.
                    // Setting the shift afterwards moves the remaining glyphs right by the length
                    // of the bar.
                    if (stretch > 0 && shift == 0) {
                        // The bar joining this glyph to the next.
                        const double at = x + glyph.x + shaper().glyphAdvance(glyph.glyph);
                        // Draws a rectangle as long as the stretch and 20 outline units high,
                        // standing on the baseline, since y grows downwards in SVG.
                        body += "<path d=\"M" + number(at / GlyphShaper::kOutlineUnit) + " -20h"
                            + number(stretch / GlyphShaper::kOutlineUnit) + "v20h"
                            + number(-stretch / GlyphShaper::kOutlineUnit) + "z\"/>";
                        shift = stretch;
                    }
                }
            }
            x -= space * (line.oddGap && line.oddGap->first == w ? line.oddGap->second : line.gap);
        }
        body += "</g>\n";
    }
    image.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                "viewBox=\"0 0 1000 1620\">\n<defs>\n";
    // The outlines are all the same small triangle, so the image holds no real letter shapes; a
    // glyph can be told only by its id.
    for (const std::uint32_t glyph : drawn)
        image.svg += "<path id=\"g" + QByteArray::number(glyph) + "\" d=\"M0 0h1v1z\"/>\n";
    image.svg += "</defs>\n" + body + "</svg>\n";
    return image;
}

// Every verse of the page gets the full width of each band it is drawn on, and a little
// above and below.
VerseRegions fullRegions(const std::vector<FixtureLine> &lines)
{
    VerseRegions regions;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // The set gives a verse one rectangle per line however many of its words stand there.
        // Rectangles are added in line order, so index 1 is the verse's second line.
        std::set<VerseKey> verses;
        for (const FixtureWord &word : lines[l].words)
            verses.insert(word.verse);
        // The 20 units added above and below make neighbouring bands overlap: the first line's
        // region spans y 80 to 212, the second's 172 to 304.
        for (const VerseKey &verse : verses)
            regions[verse].emplace_back(0, kBlockTop + double(l) * kLineHeight - 20, 1000, kLineHeight + 40);
    }
    return regions;
}

TypographySettings hafsSettings()
{
    TypographySettings settings;
    settings.reading = QStringLiteral("hafs");
    settings.listedShortLines = true;
    // Only a pointer is handed over; it stays valid because printedLines() returns a static
    // object.
    settings.printedLines = &printedLines();
    settings.withRegions = true;
    return settings;
}

ReadingTypography measure(const QByteArray &svg, const VerseRegions &regions, QStringList &failures,
                          const TypographySettings &settings = hafsSettings(), int page = kPage)
{
    DrawnWordReader reader(hafs(), shaper(), fixtureUseIds);
    TypographyMeter meter(settings);
    meter.addPage(page, reader.read(page, readPageImage(svg, QStringLiteral("fixture")), failures), &regions);
    return meter.finish();
}

struct FaultCase {
    const char *name;
    // Receives regions computed from the unbroken page, so moving words between lines leaves the
    // regions as they were.
    std::function<void(std::vector<FixtureLine> &, VerseRegions &)> breakPage;
    // Each violation reported starts with one of these, and each of these starts one.
    QStringList expected;
};

void PrintTo(const FaultCase &fault, std::ostream *out)
{
    *out << fault.name;
}

class TypographyFaultTest : public testing::TestWithParam<FaultCase> { };

TEST_P(TypographyFaultTest, IsReportedOnItsLineAndNowhereElse)
{
    const FaultCase &fault = GetParam();
    std::vector<FixtureLine> lines = printedPage();
    VerseRegions regions = fullRegions(lines);
    fault.breakPage(lines, regions);
    QStringList failures;
    const ReadingTypography report = measure(writePage(lines).svg, regions, failures);

    EXPECT_TRUE(failures.isEmpty()) << qPrintable(failures.join(u'\n'));
    const QString all = report.violations.join(u'\n');
    for (const QString &expected : fault.expected) {
        EXPECT_TRUE(std::any_of(report.violations.begin(), report.violations.end(),
                                [&](const QString &v) { return v.startsWith(expected); }))
            << "missing \"" << qPrintable(expected) << "\" in:\n"
            << qPrintable(all);
    }
    // The reverse check catches a fault that spills into other lines or measures. For the case
    // with no expected violations, this loop is the one that demands an empty report.
    for (const QString &violation : report.violations) {
        EXPECT_TRUE(std::any_of(fault.expected.begin(), fault.expected.end(),
                                [&](const QString &e) { return violation.startsWith(e); }))
            << "unexpected: " << qPrintable(violation);
    }
    const bool limitsMet =
        std::all_of(report.rows.begin(), report.rows.end(), [](const MeasureRow &r) { return r.met; });
    // A fault must also push at least one row past its limit, and the unbroken page must meet them
    // all.
    EXPECT_EQ(limitsMet, fault.expected.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    HandmadePages, TypographyFaultTest,
    testing::Values(FaultCase {"PrintedLinesFilledByElongation", [](auto &, auto &) {}, {}},
                    FaultCase {"GapOfTwoSpaces",
                               [](auto &lines, auto &) {
                                   lines[4].oddGap = {{1, 2.0}};
                               },
                               {QStringLiteral("hafs page 3 line 5: word gaps 1.00x..2.00x")}},
                    FaultCase {"CentredLine",
                               [](auto &lines, auto &) { lines[6].fill = false; },
                               {QStringLiteral("hafs page 3 line 7: set ")}},
                    FaultCase {"ScaledLine",
                               [](auto &lines, auto &) { lines[8].size = 0.95; },
                               {QStringLiteral("hafs page 3 line 9: scaled down 5.0%")}},
                    FaultCase {"TouchingWords",
                               [](auto &lines, auto &) {
                                   // With no gap the two words' advances meet, so one edit breaks
                                   // both the gap range and the distance between the words' ink.
                                   lines[9].oddGap = {{2, 0.0}};
                               },
                               {QStringLiteral("hafs page 3 line 10: word gaps "),
                                QStringLiteral("hafs page 3 line 10: neighbouring words' ink")}},
                    FaultCase {"WideGapsEverywhere",
                               [](auto &lines, auto &) {
                                   // The gaps within each line stay equal, so the fault shows in
                                   // the median for the reading and the message names no line.
                                   for (FixtureLine &line : lines)
                                       line.gap = 1.4;
                               },
                               {QStringLiteral("hafs: median word gap 1.40x")}},
                    FaultCase {"InkOutsideItsRegion",
                               [](auto &, auto &regions) {
                                   // Verse 2:14 runs over lines 11-13; on line 12 its region stops mid-line.
                                   regions[{2, 14}][1].setRight(500);
                               },
                               {QStringLiteral("hafs page 3 line 12: chapter 2 verse 14 word ")}},
                    FaultCase {"JoinLengthenedBeyondTheLongest",
                               [](auto &lines, auto &) { lines[5].longestJoin = 3.5; },
                               {QStringLiteral("hafs page 3 line 6: chapter 2 verse ")}},
                    FaultCase {"WordOfTwoLettersLengthened",
                               [](auto &lines, auto &) {
                                   // Line 4 begins with "مِن".
                                   lines[3].shortWordsToo = true;
                               },
                               {QStringLiteral("hafs page 3 line 4: chapter 2 verse 8 word 3 of 2 letters")}},
                    FaultCase {"LineWithTheWrongWords",
                               [](auto &lines, auto &) {
                                   lines[2].words.insert(lines[2].words.begin(), lines[1].words.back());
                                   lines[1].words.pop_back();
                               },
                               {QStringLiteral("hafs page 3 line 2: holds 2:6:10..2:7:6, printed 2:6:10..2:7:7"),
                                QStringLiteral("hafs page 3 line 3: holds 2:7:7..2:8:2, printed 2:7:8..2:8:2")}}),
    [](const testing::TestParamInfo<FaultCase> &info) { return std::string(info.param.name); });

TEST(TypographyCheckTest, GzipPageImagesReadAsThePlainOnes)
{
    const std::vector<FixtureLine> lines = printedPage();
    const PageImage image = writePage(lines);
    const QByteArray compressed = gzipCompressed(image.svg);
    // Without the gzip signature the rest would compare the plain image with itself.
    ASSERT_TRUE(compressed.startsWith("\x1f\x8b"));

    const PageImageContent content = readPageImage(compressed, QStringLiteral("fixture"));
    // The glyph check sees the text's glyphs only, not the bars between them.
    EXPECT_EQ(content.uses, image.glyphIds);

    QStringList plainFailures, gzipFailures;
    const ReadingTypography plain = measure(image.svg, fullRegions(lines), plainFailures);
    const ReadingTypography unpacked = measure(compressed, fullRegions(lines), gzipFailures);
    ASSERT_EQ(plain.rows.size(), unpacked.rows.size());
    for (std::size_t r = 0; r < plain.rows.size(); ++r)
        EXPECT_EQ(plain.rows[r].value, unpacked.rows[r].value) << qPrintable(plain.rows[r].measure);
    EXPECT_EQ(plain.violations, unpacked.violations);
    EXPECT_TRUE(gzipFailures.isEmpty()) << qPrintable(gzipFailures.join(u'\n'));

    // A stream cut in half must throw and not pass as a shorter page.
    EXPECT_THROW(readPageImage(compressed.left(compressed.size() / 2), QStringLiteral("cut")), TypesetError);
}

TEST(TypographyCheckTest, GlyphsOutOfStepWithTheWordsAreAFailureNotAMeasure)
{
    std::vector<FixtureLine> lines = printedPage();
    // Line 4 draws a word of another verse under its own verse's class.
    lines[3].words[2].text = lines[0].words[0].text;
    QStringList failures;
    const ReadingTypography report = measure(writePage(lines).svg, fullRegions(lines), failures);
    // Stops the test here when the list is empty, since first() needs an element.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().startsWith(QStringLiteral("hafs page 3 chapter 2 verse 8: ")))
        << qPrintable(failures.first());
    EXPECT_EQ(report.rows.front().value, QStringLiteral("14")) << "the broken line is not measured";
}

TEST(TypographyCheckTest, ReadingsOtherThanHafsCompareOnlyLinesWhoseVersesCountTheSameWords)
{
    // Line 2 ends early, line 3 starts early: both hold words of 2:7, which the other reading
    // counts differently here.
    std::vector<FixtureLine> lines = printedPage();
    lines[2].words.insert(lines[2].words.begin(), lines[1].words.back());
    lines[1].words.pop_back();
    std::map<VerseKey, int> hafsCounts, ownCounts;
    // Both maps start out equal; raising 2:7 by one below makes it the single verse on which the
    // two readings differ.
    for (const VerseRecord &verse : hafs().verses)
        hafsCounts[{verse.chapter, verse.verse}] = ownCounts[{verse.chapter, verse.verse}] =
            countedWordCount(verse.text);
    ownCounts[{2, 7}] += 1;
    TypographySettings settings = hafsSettings();
    settings.wordCounts = ownCounts;
    // Points at the local map, which has to live until measure returns.
    settings.hafsWordCounts = &hafsCounts;

    QStringList failures;
    const ReadingTypography report = measure(writePage(lines).svg, fullRegions(lines), failures, settings);
    EXPECT_TRUE(report.violations.isEmpty()) << qPrintable(report.violations.join(u'\n'));
    EXPECT_EQ(report.rows.back().value, QStringLiteral("100.0% (13 of 13)"));
}

TEST(TypographyCheckTest, TheOverlineOfProstrationMayReachOverTheNeighbouringWords)
{
    // Hafs 528 line 9 (53:62) overlines its first two words, on over the words beside them.
    constexpr int page = 528;
    const std::vector<FixtureLine> lines {printedPage(page).at(8)};
    const QByteArray svg = writePage(lines).svg;

    QStringList failures;
    DrawnWordReader reader(hafs(), shaper(), fixtureUseIds);
    const std::vector<DrawnLine> drawn = reader.read(page, readPageImage(svg, QStringLiteral("fixture")), failures);
    ASSERT_EQ(drawn.size(), 1u);
    const std::vector<DrawnWord> &words = drawn.front().words;
    bool inkOverlaps = false;
    // Words come in reading order, right to left, so a word's left edge normally lies right of the
    // next word's right edge. Finding an overlap proves that the allowance is really put to use
    // here.
    for (std::size_t w = 0; w + 1 < words.size(); ++w)
        inkOverlaps = inkOverlaps || words[w].ink.left() < words[w + 1].ink.right();
    EXPECT_TRUE(inkOverlaps);

    const ReadingTypography report = measure(svg, fullRegions(lines), failures, hafsSettings(), page);
    EXPECT_TRUE(failures.isEmpty()) << qPrintable(failures.join(u'\n'));
    // Only the message about overlapping ink is ruled out; other violations do not fail this test.
    for (const QString &violation : report.violations)
        EXPECT_FALSE(violation.contains(QStringLiteral("neighbouring words' ink"))) << qPrintable(violation);
}

struct SpanCase {
    const char *name;
    QStringList words;
    // One pair per token, giving its first and last counted word from 1. A token that counts as
    // two words gets {1, 2}; one that counts as none repeats the pair before it, as in {1, 1}, {1,
    // 1}, {2, 2}.
    std::vector<std::pair<int, int>> spans;
};

void PrintTo(const SpanCase &words, std::ostream *out)
{
    *out << words.name;
}

class CountedWordsTest : public testing::TestWithParam<SpanCase> { };

TEST_P(CountedWordsTest, FollowTheSourceCounting)
{
    EXPECT_EQ(countedWordSpans(GetParam().words), GetParam().spans);
}

INSTANTIATE_TEST_SUITE_P(
    Words, CountedWordsTest,
    testing::Values(
        SpanCase {"PlainWords", {QStringLiteral("قال"), QStringLiteral("ربك")}, {{1, 1}, {2, 2}}},
        // A verse-end mark after a no-break space stays with its word.
        SpanCase {"VerseEndMark", {QStringLiteral("قال"), QStringLiteral("ربك\u00A0\u0661\u0662")}, {{1, 1}, {2, 2}}},
        // Two lettered tokens joined by a no-break space are two words.
        SpanCase {"NoBreakSpaceBetweenWords", {QStringLiteral("يا\u00A0أيها")}, {{1, 2}}},
        // A token of a small letter outside the counted ranges belongs to the word before.
        SpanCase {"SmallLetterAlone",
                  {QStringLiteral("قال"), QStringLiteral("\u06E6"), QStringLiteral("ربك")},
                  {{1, 1}, {1, 1}, {2, 2}}},
        // The empty word marking a page break counts nothing.
        SpanCase {
            "PageBreakMark", {QStringLiteral("قال"), QString(), QStringLiteral("ربك")}, {{1, 1}, {1, 1}, {2, 2}}}),
    [](const testing::TestParamInfo<SpanCase> &info) { return std::string(info.param.name); });

} // namespace
