#include "tools/typeset/asset_typesetter.h"
#include "tools/typeset/kashida_points.h"
#include "tools/typeset/page_composer.h"
#include "tools/typeset/reading_source.h"

#include <gtest/gtest.h>

#include <QDir>

#include <memory>
#include <optional>

using namespace lumara::typeset;

namespace {

const QString kSource = QStringLiteral(LUMARA_MUSHAF_SOURCE_DIR);

// The hafs source, loaded once for the suite.
class HafsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (QDir(kSource).exists())
            source = std::make_unique<ReadingSource>(loadReadingSource(kSource, QStringLiteral("hafs")));
    }
    static void TearDownTestSuite() { source.reset(); }
    void SetUp() override
    {
        if (!source)
            GTEST_SKIP() << "no mushaf source at " << qPrintable(kSource);
    }
    static inline std::unique_ptr<ReadingSource> source;
};

struct JoinCase {
    const char *name;
    QString word;
    std::optional<int> bestPriority; // nothing: no join may be lengthened
};

using KashidaPointsTest = HafsTest;

// Where a word may be lengthened, in words of the hafs text and its font.
TEST_F(KashidaPointsTest, FollowTheRulesOfArabicTypography)
{
    const JoinCase cases[] = {
        // After seen comes first, before the join of heh.
        {"AfterSeen", QStringLiteral("نَفۡسِهِ"), 0},
        // After kaf comes first, as after seen, before feh's join to a final reh.
        {"AfterKaf", QStringLiteral("تَكۡفُرُونَ"), 0},
        {"AfterSad", QStringLiteral("ٱلصَّٰلِحَٰتِ"), 0},
        {"BeforeAFinalHeh", QStringLiteral("عَلَيۡهِ"), 1},
        {"BeforeAFinalDal", QStringLiteral("وَلَقَدۡ"), 1},
        {"BeforeAFinalAlef", QStringLiteral("قَالَ"), 2},
        {"BeforeAFinalYeh", QStringLiteral("تَجۡرِي"), 3},
        {"BeforeAFinalWaw", QStringLiteral("يَعۡلَمُونَ"), 4},
        {"BeforeAnyOtherFinalLetter", QStringLiteral("لَهُمۡ"), 5},
        // Lam-alef ends the word: only the join inside it, after feh, is left.
        {"InsideTheWord", QStringLiteral("فَلَا"), 6},
        // The font joins kaf and feh in one form and changes feh before reh: no join is
        // lengthened rather than a ligature broken.
        {"NeverThroughALigature", QStringLiteral("كَفَرُواْ"), std::nullopt},
        // Lam-alef is one ligature, and no letter here joins the next but lam.
        {"NeverInsideLamAlef", QStringLiteral("لَا"), std::nullopt},
        {"NoLetterJoiningOn", QStringLiteral("وَرَدَ"), std::nullopt},
        // A word of two letters is never drawn out, though mim joins noon.
        {"NeverInAWordOfTwoLetters", QStringLiteral("مِنۡ"), std::nullopt},
        // Bi- joined to the alef after it stays as written; the alef joins nothing on, and the
        // last join, before a final noon, is the only place.
        {"NeverBetweenAPrefixAndItsAlef", QStringLiteral("بِأَنَّ"), std::nullopt},
        {"NorAfterAWawOfConjunction", QStringLiteral("وَبِأَنَّ"), std::nullopt},
        // The font draws a word under the overline of prostration as one glyph: no join of
        // it can be lengthened without losing the overline.
        {"UnderTheOverlineOfProstration", QStringLiteral("يَسۡجُدُۤ"), std::nullopt},
    };
    GlyphShaper shaper(source->font);
    for (const JoinCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ShapedWord shaped = shaper.shapeOnce(c.word);
        const std::vector<KashidaPoint> points = findKashidaPoints(shaper, c.word, shaped);
        if (!c.bestPriority) {
            EXPECT_TRUE(points.empty());
            continue;
        }
        ASSERT_FALSE(points.empty());
        EXPECT_EQ(points.front().priority, *c.bestPriority);
        for (const KashidaPoint &point : points) {
            // The bar sits between two of the word's glyphs and has a length of its own.
            EXPECT_GT(point.glyphIndex, 0);
            EXPECT_LT(std::size_t(point.glyphIndex), shaped.glyphs.size());
            EXPECT_GT(point.barAdvance, 0);
        }
    }
}

// Of two joins of the same priority the later one in the word, nearer its end (further left),
// comes first.
TEST_F(KashidaPointsTest, AmongEqualJoinsTheWordsLastComesFirst)
{
    GlyphShaper shaper(source->font);
    const QString word = QStringLiteral("يَٰٓأَيُّهَا"); // before the alef of -ha and of ya-
    const std::vector<KashidaPoint> points = findKashidaPoints(shaper, word, shaper.shapeOnce(word));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].priority, points[1].priority);
    EXPECT_LT(points[0].glyphIndex, points[1].glyphIndex);
}

using LineBreaksTest = HafsTest;

// The pages with printed breaks hold exactly the printed words on every line; the rule alone,
// calibrated on the even pages, reaches more than half of the printed lines of the odd ones.
TEST_F(LineBreaksTest, FollowThePrintWhereKnownAndTheRuleComesCloseElsewhere)
{
    const ComposerOptions options = composerOptions(kSource, *source);
    const PageComposer printed(*source, options);
    ComposerOptions ownOptions = options;
    ownOptions.printed.reset();
    const PageComposer own(*source, ownOptions);

    int heldOut = 0, heldOutMatched = 0;
    for (int page = 1; page <= 604; ++page) {
        const std::vector<PrintedLine> &print = options.printed->onPage(page);
        if (print.empty())
            continue;
        const std::vector<PrintedLine> set = printed.verseLines(page);
        ASSERT_EQ(set.size(), print.size()) << "page " << page;
        for (std::size_t i = 0; i < print.size(); ++i) {
            EXPECT_EQ(set[i].line, print[i].line) << "page " << page;
            EXPECT_EQ(set[i].first, print[i].first) << "page " << page << " line " << print[i].line;
            EXPECT_EQ(set[i].last, print[i].last) << "page " << page << " line " << print[i].line;
        }
        if (page % 2 == 0)
            continue;
        const std::vector<PrintedLine> ruled = own.verseLines(page);
        for (const PrintedLine &line : print) {
            ++heldOut;
            heldOutMatched += std::any_of(ruled.begin(), ruled.end(), [&](const PrintedLine &r) {
                return r.line == line.line && r.first == line.first && r.last == line.last;
            });
        }
    }
    EXPECT_GT(heldOut, 3000);
    EXPECT_GT(double(heldOutMatched) / heldOut, 0.5) << heldOutMatched << " of " << heldOut;
}

struct ChapterEndCase {
    const char *name;
    int page;
    int line;
    bool centred; // else justified to the full width
};

// In warsh, whose short lines are not listed from the print, a chapter's last line whose words
// fill far less than the block stays at its natural width, centred, with neither a lengthened
// join nor a widened space; any other line is justified to the full width.
TEST(ChapterEndTest, ALastLineFarShortOfTheBlockIsCentredAtItsNaturalWidth)
{
    if (!QDir(kSource).exists())
        GTEST_SKIP() << "no mushaf source at " << qPrintable(kSource);
    const ReadingSource warsh = loadReadingSource(kSource, QStringLiteral("warsh"));
    const PageComposer composer(warsh, composerOptions(kSource, warsh));
    const double space = composer.shaper().spaceAdvance();
    const ChapterEndCase cases[] = {
        {"EndOfChapter113FillsAThird", 604, 9, true},
        {"EndOfChapter112", 604, 4, true},
        // Filled 0.586 and 0.563 of the block: as short as the print's short closing lines.
        {"EndOfChapter23", 349, 15, true},
        {"EndOfChapter21", 331, 15, true},
        // Filled 0.596: the print sets closing lines as full as this full.
        {"EndOfChapter9", 207, 15, false},
        // Short, but not the end of its chapter.
        {"InsideChapter114", 604, 14, false},
    };
    for (const ChapterEndCase &c : cases) {
        SCOPED_TRACE(c.name);
        const PageLayout layout = composer.compose(c.page);
        const auto line = std::find_if(layout.lines.begin(), layout.lines.end(),
                                       [&](const LaidLine &l) { return l.number == c.line; });
        ASSERT_NE(line, layout.lines.end());
        const PlacedWord &right = line->words.front();
        const PlacedWord &left = line->words.back();
        const double extent = (right.x + right.advance() - left.x) * line->scale;
        if (!c.centred) {
            EXPECT_NEAR(extent, layout.blockWidth, 1.0);
            continue;
        }
        double natural = space * double(line->words.size() - 1);
        for (const PlacedWord &word : line->words) {
            natural += word.shape->advance;
            EXPECT_TRUE(word.elongations.empty());
        }
        EXPECT_NEAR(extent, natural * line->scale, 1e-6);
        EXPECT_LT(extent, 0.59 * layout.blockWidth);
        EXPECT_NEAR(line->pageX(left.x) + extent / 2, layout.blockLeft + layout.blockWidth / 2, 1e-6);
    }
}

} // namespace
