#include "tools/typeset/asset_typesetter.h"
#include "tools/typeset/page_composer.h"
#include "tools/typeset/page_geometry.h"
#include "tools/typeset/reading_source.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRectF>

#include <memory>

using namespace lumara::typeset;

namespace {

const QString kSource = QStringLiteral(LUMARA_MUSHAF_SOURCE_DIR);

// The hafs pages, composed once for the suite.
class PageFurnitureTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QDir(kSource).exists())
            return;
        const ReadingSource hafs = loadReadingSource(kSource, QStringLiteral("hafs"));
        composer = std::make_unique<PageComposer>(hafs, composerOptions(kSource, hafs));
    }
    static void TearDownTestSuite() { composer.reset(); }
    void SetUp() override
    {
        if (!composer)
            GTEST_SKIP() << "no mushaf source at " << qPrintable(kSource);
    }

    // The page box of a run's ink.
    static QRectF inkOf(const LaidLine &run)
    {
        QRectF box;
        for (const PlacedWord &word : run.words) {
            const InkBox ink = word.ink();
            box |= QRectF(QPointF(run.pageX(ink.left), run.baseline + run.scale * ink.top),
                          QPointF(run.pageX(ink.right), run.baseline + run.scale * ink.bottom));
        }
        return box;
    }
    // The runs of the page's margin marks whose first word is `sign`, by the line whose band
    // holds them.
    static std::vector<int> signLines(const PageLayout &page, const ShapedWord *sign)
    {
        std::vector<int> lines;
        for (const LaidLine &run : page.furniture) {
            if (run.words.size() != 1 || run.words.front().shape != sign)
                continue;
            const double y = inkOf(run).center().y();
            for (const LaidLine &line : page.lines) {
                if (line.bandTop <= y && y < line.bandTop + line.bandHeight)
                    lines.push_back(line.number);
            }
        }
        return lines;
    }

    static inline std::unique_ptr<PageComposer> composer;
};

// Every division of a hizb and every prostration is marked once beside its line, in the outer
// margin: the right one on odd pages, the left one on even pages; the header stands above the
// border; nothing of the furniture reaches into the block or its border, or off the page.
TEST_F(PageFurnitureTest, MarksStandInTheOuterMarginBesideTheirLines)
{
    GlyphShaper &shaper = const_cast<GlyphShaper &>(composer->shaper());
    const ShapedWord *division = &shaper.shape(QStringLiteral("۞"));
    const ShapedWord *prostration = &shaper.shape(QStringLiteral("۩"));
    int divisions = 0, prostrations = 0;
    for (int number = 1; number <= 604; ++number) {
        const PageLayout page = composer->compose(number);
        const QRectF border(page.blockLeft - geometry::kBorderReach, page.blockTop - geometry::kBorderReach,
                            page.blockWidth + 2 * geometry::kBorderReach,
                            page.blockHeight + 2 * geometry::kBorderReach);
        for (const LaidLine &run : page.furniture) {
            const QRectF ink = inkOf(run);
            EXPECT_FALSE(ink.intersects(border)) << "page " << number;
            EXPECT_TRUE(QRectF(0, 0, geometry::kPageWidth, geometry::kPageHeight).contains(ink)) << "page " << number;
            if (ink.bottom() < border.top())
                continue;
            if (number % 2 == 1)
                EXPECT_GT(ink.left(), border.right()) << "page " << number;
            else
                EXPECT_LT(ink.right(), border.left()) << "page " << number;
        }
        divisions += int(signLines(page, division).size());
        prostrations += int(signLines(page, prostration).size());
    }
    // 60 hizbs of four quarters; the fifteen prostrations of the hafs print.
    EXPECT_EQ(divisions, 240);
    EXPECT_EQ(prostrations, 15);

    // Page 309: a quarter and a prostration on line 8, one above the other.
    const PageLayout page = composer->compose(309);
    EXPECT_EQ(signLines(page, division), std::vector<int> {8});
    EXPECT_EQ(signLines(page, prostration), std::vector<int> {8});
}

// The header: the chapter names on the right, flush with the block, the part on the left, its
// number standing tall beside its word (the fonts' own digits are drawn small).
TEST_F(PageFurnitureTest, TheHeaderNamesTheChaptersAndThePart)
{
    const PageLayout page = composer->compose(604); // chapters 112 to 114, part 30
    std::vector<LaidLine> header;
    for (const LaidLine &run : page.furniture) {
        if (inkOf(run).bottom() < page.blockTop - geometry::kBorderReach)
            header.push_back(run);
    }
    ASSERT_EQ(header.size(), 3u) << "the chapters, the part's number and its word";
    const LaidLine &chapters = header[0];
    const LaidLine &number = header[1];
    const LaidLine &word = header[2];
    EXPECT_EQ(chapters.words.size(), 3u) << "الإخلاص الفلق الناس";
    EXPECT_EQ(number.words.size() + word.words.size(), 2u) << "الجزء ٣٠";
    EXPECT_NEAR(inkOf(chapters).right(), page.blockLeft + page.blockWidth, 4);
    EXPECT_NEAR(inkOf(number).left(), page.blockLeft, 4);
    EXPECT_LT(inkOf(number).right(), inkOf(word).left()) << "the number on the word's left";
    EXPECT_GT(inkOf(number).height(), 0.4 * inkOf(word).height());
    EXPECT_LT(inkOf(chapters).height(), geometry::kLineHeight / 2) << "small";
}

// The opening pages: the basmala of page 2 at its printed width, and the chapter names no
// smaller than the verses.
TEST_F(PageFurnitureTest, TheOpeningPagesSetTheBasmalaAndTitlesAsPrinted)
{
    for (const int number : {1, 2}) {
        const PageLayout page = composer->compose(number);
        double title = 0, verses = 0;
        for (const LaidLine &line : page.lines) {
            if (line.role == LineRole::chapterTitle)
                title = line.scale;
            else if (line.role == LineRole::verses)
                verses = std::max(verses, line.scale);
            if (line.role == LineRole::basmala) {
                const PlacedWord &right = line.words.front();
                const PlacedWord &left = line.words.back();
                EXPECT_NEAR((right.x + right.advance() - left.x) * line.scale, 0.4275 * geometry::kBlockWidth, 0.5);
            }
        }
        EXPECT_GE(title, verses) << "page " << number;
    }
}

} // namespace
