#include "reader/pages/verse_location_parser.h"
#include "reader/platform/reader_error.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace lumara;

namespace {

const QString kSep = QString(QChar(0x00F6)); // "ö"

QString line(const QString &verse, const QString &chapter, const QString &rects)
{
    return verse + kSep + chapter + kSep + rects;
}

QRectF box(const VerseLocationEntry &entry)
{
    return entry.region.boundingRect();
}

} // namespace

TEST(VerseLocationParser, WorkedExampleScalesToTheWindowWidth)
{
    const QString text = line("5", "2", "500,800-50,100,150,20");
    const auto atFour = parseVerseLocations(text, 400, "db/3");
    ASSERT_EQ(atFour.size(), 1);
    EXPECT_EQ(atFour[0].verse, 5);
    EXPECT_EQ(atFour[0].chapter, 2);
    EXPECT_EQ(box(atFour[0]), QRectF(QPointF(40, 80), QPointF(160, 96)));

    const auto atTwo = parseVerseLocations(text, 200, "db/3");
    EXPECT_EQ(box(atTwo[0]), QRectF(QPointF(20, 40), QPointF(80, 48)));
}

TEST(VerseLocationParser, LineEndingsAndTrailingTerminatorGiveTheSameEntries)
{
    const QString a = line("1", "2", "500,800-0,0,10,10");
    const QString b = line("2", "2", "");
    for (const QString &text : {a + "\n" + b, a + "\r" + b, a + "\r\n" + b, a + "\n" + b + "\n",
                                a + "\r\n" + b + "\r\n", a + "\r" + b + "\r"}) {
        const auto entries = parseVerseLocations(text, 100, "db/1");
        ASSERT_EQ(entries.size(), 2) << qPrintable(text);
        EXPECT_EQ(entries[1].verse, 2);
    }
    EXPECT_TRUE(parseVerseLocations(QString(), 100, "db/1").isEmpty());
}

TEST(VerseLocationParser, EntriesWithoutRectanglesHaveEmptyRegions)
{
    const auto entries = parseVerseLocations(line("0", "2", "") + "\n" + line("1", "2", "500,800"), 300, "db/2");
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].verse, 0);
    EXPECT_TRUE(entries[0].region.isEmpty());
    EXPECT_TRUE(entries[1].region.isEmpty());
    EXPECT_FALSE(entries[1].region.contains(QPointF(1, 1)));
}

TEST(VerseLocationParser, ExtraFieldsNumbersAndWhitespaceAreIgnored)
{
    const QString text =
        " 7 " + kSep + " 3 " + kSep + " 500 , 800 ,9- 50 ,100,150,20,99" + kSep + "extra" + kSep + "more";
    const auto entries = parseVerseLocations(text, 400, "db/9");
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].verse, 7);
    EXPECT_EQ(entries[0].chapter, 3);
    EXPECT_EQ(box(entries[0]), QRectF(QPointF(40, 80), QPointF(160, 96)));
}

TEST(VerseLocationParser, OverlappingRectanglesFormOneAreaFilledOnce)
{
    const auto entries = parseVerseLocations(line("1", "1", "100,100-0,0,60,10-40,0,60,10-0,20,10,10"), 100, "db/1");
    const Region &region = entries[0].region;
    EXPECT_TRUE(region.contains(QPointF(50, 5))); // inside both rectangles
    EXPECT_TRUE(region.contains(QPointF(90, 5)));
    EXPECT_TRUE(region.contains(QPointF(5, 25)));
    EXPECT_FALSE(region.contains(QPointF(50, 15))); // between the two lines

    // Painting the overlap once: winding fill keeps the overlap inside the area; an odd-even
    // union would punch it out.
    QImage image(100, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillPath(region.path(), QColor(0x30, 0, 0, 0x80));
    painter.end();
    EXPECT_EQ(image.pixelColor(50, 5).alpha(), image.pixelColor(10, 5).alpha());
}

struct BadLine {
    const char *name;
    QString text;
    const char *errorKind;
    const char *messagePart;
};

class VerseLocationParserErrors : public ::testing::TestWithParam<BadLine> { };

TEST_P(VerseLocationParserErrors, FailWithTheKindAndANamedLine)
{
    const BadLine &bad = GetParam();
    const QString good = line("1", "2", "500,800-50,100,150,20");
    const QString text = good + "\n" + bad.text + "\n" + good;
    QString kind;
    QString message;
    int delivered = 0;
    try {
        parseVerseLocations(text, 400, "db/7", [&](VerseLocationEntry &&) { ++delivered; });
    } catch (const FormatError &e) {
        kind = "format", message = e.message();
    } catch (const RangeError &e) {
        kind = "range", message = e.message();
    } catch (const StateError &e) {
        kind = "state", message = e.message();
    }
    EXPECT_EQ(kind, QLatin1String(bad.errorKind)) << message.toStdString();
    EXPECT_TRUE(message.startsWith("db/7 line 2: ")) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(bad.messagePart))) << message.toStdString();
    EXPECT_EQ(delivered, 1) << "only the entry before the bad line is delivered";
}

INSTANTIATE_TEST_SUITE_P(
    Table, VerseLocationParserErrors,
    ::testing::Values(
        BadLine {"EmptyLine", "", "format", "verse number is not an integer"},
        BadLine {"VerseNotInteger", line("x", "2", ""), "format", "\"x\""},
        BadLine {"ChapterNotInteger", line("3", "2b", ""), "format", "chapter number is not an integer: \"2b\""},
        BadLine {"TwoFields", "3" + kSep + "2", "range", "index out of range"},
        BadLine {"OneNumberInReferenceSize", line("3", "2", "500"), "range", "index out of range"},
        BadLine {"ThreeNumbersInRectangle", line("3", "2", "500,800-1,2,3"), "range", "index out of range"},
        BadLine {"ReferenceNotANumber", line("3", "2", "abc,800"), "format", "Invalid double \"abc\""},
        BadLine {"RectangleNotANumber", line("3", "2", "500,800-1,2,3,4x"), "format", "Invalid double \"4x\""},
        BadLine {"TrailingDash", line("3", "2", "500,800-1,2,3,4-"), "format", "Invalid double \"\""},
        BadLine {"InfiniteCoordinate", line("3", "2", "500,800-1e999,2,3,4"), "state", "combining the areas failed"},
        BadLine {"ZeroReferenceWidth", line("3", "2", "0,800-1,2,3,4"), "state", "combining the areas failed"},
        BadLine {"NanCoordinate", line("3", "2", "500,800-nan,2,3,4"), "state", "combining the areas failed"},
        BadLine {"ChapterZero", line("3", "0", ""), "range", "chapter number is outside 1..114: \"0\""},
        BadLine {"ChapterPastTheLast", line("2", "999999", ""), "range", "chapter number is outside 1..114"},
        BadLine {"NegativeVerse", line("-5", "2", ""), "range", "verse number is outside 0..286: \"-5\""},
        BadLine {"VersePastTheLongestChapter", line("287", "2", ""), "range", "verse number is outside 0..286"},
        BadLine {"RectangleWiderThanThePage", line("3", "2", "500,800-10,20,1e100,30"), "range",
                 "rectangle \"10,20,1e100,30\" lies outside the page \"500,800\""},
        BadLine {"CoordinateFarOffThePage", line("3", "2", "500,800-1e300,2,3,4"), "range", "lies outside the page"},
        BadLine {"RectanglePastTheBottom", line("3", "2", "500,800-0,790,10,20"), "range", "lies outside the page"},
        BadLine {"ReferenceSizeNoPageShape", line("3", "2", "1,1e300-0,0,1,1"), "range",
                 "reference size \"1,1e300\" is not the shape of a page"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(VerseLocationParser, RectanglesMayReachThePageEdgesByAHair)
{
    // 500 x 800 with the tolerance of half a percent: up to 502.5 and 804.
    const auto entries = parseVerseLocations(line("1", "2", "500,800-0,0,500,800-400,780,102,23.5"), 500, "db/2");
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(box(entries[0]), QRectF(QPointF(0, 0), QPointF(502, 803.5)));
}

TEST(VerseLocationParser, MoreEntriesThanAPageHoldsAreRefusedBeforeAnyIsHandedOver)
{
    const QString entry = line("1", "2", "500,800-50,100,150,20") + "\n";
    EXPECT_EQ(parseVerseLocations(entry.repeated(kMaxEntriesPerPage), 400, "db/7").size(), kMaxEntriesPerPage);

    for (const int lines : {kMaxEntriesPerPage + 1, 250000}) {
        SCOPED_TRACE(lines);
        int delivered = 0;
        try {
            parseVerseLocations(entry.repeated(lines), 400, "db/7", [&](VerseLocationEntry &&) { ++delivered; });
            ADD_FAILURE() << "accepted";
        } catch (const RangeError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("db/7 line %1: ").arg(kMaxEntriesPerPage + 1)))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("a page holds at most")) << e.message().toStdString();
        }
        EXPECT_EQ(delivered, 0);
    }
}
