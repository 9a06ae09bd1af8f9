#include "reader/pages/verse_location_parser.h"
#include "tools/typeset/verse_location_writer.h"

#include <gtest/gtest.h>

using namespace lumara::typeset;

namespace {

// Lines at scale 0.1 from x = 100: a word of advance 1000 font units is 100 units wide.
class VerseLocationWriterTest : public testing::Test {
protected:
    LaidLine line(int number, LineRole role, int chapter, std::vector<PlacedWord> words)
    {
        LaidLine laid;
        laid.number = number;
        laid.role = role;
        laid.chapter = chapter;
        laid.originX = 100;
        laid.scale = 0.1;
        laid.bandTop = 100 + (number - 1) * 92;
        laid.bandHeight = 92;
        laid.baseline = laid.bandTop + 55;
        laid.words = std::move(words);
        return laid;
    }

    ShapedWord wide {{}, 1000, {}, {}};
    ShapedWord narrow {{}, 500, {}, {}};
};

TEST_F(VerseLocationWriterTest, ListsOpeningAndVersesWithOneRectanglePerLine)
{
    PageLayout page;
    page.lines.push_back(line(1, LineRole::chapterTitle, 2, {{&wide, 0, 2, 0, {}}}));
    page.lines.push_back(line(2, LineRole::basmala, 2, {{&narrow, 1100, 2, 0, {}}, {&wide, 0, 2, 0, {}}}));
    // Words in reading order, right to left: verse 1, then the start of verse 2.
    page.lines.push_back(
        line(3, LineRole::verses, 0, {{&narrow, 1500, 2, 1, {}}, {&narrow, 900, 2, 2, {}}, {&narrow, 0, 2, 2, {}}}));
    page.lines.push_back(line(4, LineRole::verses, 0, {{&wide, 600, 2, 2, {}}, {&narrow, 0, 2, 3, {}}}));

    const QByteArray text = writeVerseLocations(verseLocations(page));
    EXPECT_EQ(text,
              QByteArray("0\xC3\xB6"
                         "2\xC3\xB6"
                         "1000,1620-100,192,160,92\n"
                         "1\xC3\xB6"
                         "2\xC3\xB6"
                         "1000,1620-250,284,50,92\n"
                         "2\xC3\xB6"
                         "2\xC3\xB6"
                         "1000,1620-100,284,140,92-160,376,100,92\n"
                         "3\xC3\xB6"
                         "2\xC3\xB6"
                         "1000,1620-100,376,50,92\n"));

    // The reader's own loader reads it back: at half the reference width, half the sizes.
    const auto entries = lumara::parseVerseLocations(QString::fromUtf8(text), 500, QStringLiteral("page"));
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].verse, 0);
    EXPECT_EQ(entries[0].chapter, 2);
    EXPECT_EQ(entries[2].region.boundingRect(), QRectF(QPointF(50, 142), QPointF(130, 234)));
}

TEST_F(VerseLocationWriterTest, OpeningsOfChaptersOneAndNineAreNoEntries)
{
    PageLayout page;
    page.lines.push_back(line(1, LineRole::basmala, 1, {{&wide, 0, 1, 0, {}}}));
    page.lines.push_back(line(2, LineRole::verses, 0, {{&wide, 0, 1, 1, {}}}));
    page.lines.push_back(line(3, LineRole::chapterTitle, 9, {{&wide, 0, 9, 0, {}}}));
    page.lines.push_back(line(4, LineRole::verses, 0, {{&wide, 0, 9, 1, {}}}));

    const std::vector<VerseLocation> entries = verseLocations(page);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(std::make_pair(entries[0].chapter, entries[0].verse), std::make_pair(1, 1));
    EXPECT_EQ(std::make_pair(entries[1].chapter, entries[1].verse), std::make_pair(9, 1));
}

// A word whose ink reaches past its advance (a tail to the left) and above its line band (a
// tall mark): the rectangle spans the ink, and the band below it.
TEST_F(VerseLocationWriterTest, RectanglesCoverTheInkOfTheirWords)
{
    ShapedWord tall;
    tall.advance = 500;
    tall.glyphs.push_back({1, 0, 0, 500, 0, {-100, -1200, 600, 100}});
    tall.ink = tall.glyphs.front().ink;
    PageLayout page;
    page.lines.push_back(line(2, LineRole::verses, 0, {{&narrow, 700, 2, 1, {}}, {&tall, 0, 2, 2, {}}}));

    const std::vector<VerseLocation> entries = verseLocations(page);
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_EQ(entries[1].rects.size(), 1u);
    const double bandTop = 192;
    EXPECT_EQ(entries[1].rects[0], QRectF(QPointF(90, bandTop + 55 - 120), QPointF(160, bandTop + 92)));
}

} // namespace
