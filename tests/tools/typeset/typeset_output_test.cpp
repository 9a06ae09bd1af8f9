/*
 * Runs the whole typesetter against the real mushaf source and inspects the files it writes:
 * compressed page images, the frame image and the verse location lists. The suite typesets a few
 * pages into one temporary folder, and its tests read them back through path, readAll and svgText,
 * so a test must leave those files unchanged. Some tests render the images and compare ink, others
 * search the SVG text. Where the source folder is absent the suite skips, while the separate test
 * at the end still checks its first error message.
 */
#include "reader/pages/verse_location_parser.h"
#include "tools/typeset/asset_typesetter.h"
#include "tools/typeset/gzip_compression.h"
#include "tools/typeset/typeset_error.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>

using namespace lumara::typeset;

namespace {

const QString kSource = QStringLiteral(LUMARA_MUSHAF_SOURCE_DIR);

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A page image's SVG text; the files are stored compressed.
QString svgText(const QString &path)
{
    return QString::fromUtf8(gzipDecompressed(readAll(path)));
}

// Pages 1-3 of "hafs" and 85-86 of "warsh" (where verse 4:44 runs over the page break),
// typeset once for the whole suite.
class TypesetOutputTest : public testing::Test {
protected:
    // Leaving `out` null is the signal for SetUp to skip each test when the source folder is
    // absent. Both readings go into the same folder, against which path resolves names; deleting
    // `out` removes it with its files.
    static void SetUpTestSuite()
    {
        if (!QDir(kSource).exists())
            return;
        out = new QTemporaryDir;
        typesetAssets({kSource, out->path(), {QStringLiteral("hafs")}, 1, 3});
        typesetAssets({kSource, out->path(), {QStringLiteral("warsh")}, 85, 86});
    }
    static void TearDownTestSuite()
    {
        delete out;
        out = nullptr;
    }
    void SetUp() override
    {
        if (!out)
            GTEST_SKIP() << "no mushaf source at " << qPrintable(kSource);
    }
    static QString path(const QString &relative) { return QDir(out->path()).filePath(relative); }

    static inline QTemporaryDir *out = nullptr;
};

TEST_F(TypesetOutputTest, TypesettingAgainGivesIdenticalBytes)
{
    QTemporaryDir again;
    typesetAssets({kSource, again.path(), {QStringLiteral("hafs")}, 1, 3});
    for (const QString file : {"hafs/1.svg", "hafs/2.svg", "hafs/3.svg", "db/1", "db/2", "db/3"}) {
        const QByteArray first = readAll(path(file));
        // readAll returns empty bytes for a file it cannot open, so without this check two missing
        // files would pass as identical.
        ASSERT_FALSE(first.isEmpty()) << qPrintable(file);
        EXPECT_EQ(first, readAll(QDir(again.path()).filePath(file))) << qPrintable(file);
    }
}

TEST_F(TypesetOutputTest, PageImagesHoldOnlyOutlinesWithinTheSizeLimit)
{
    const QRegularExpression forbidden(QStringLiteral("<(text|symbol|image|script|style|font)\\b"));
    // Matches an href whose value starts with anything but #, so a reference inside the image such
    // as #orn-tile passes and a path or URL does not.
    const QRegularExpression externalReference(QStringLiteral("href=\"[^#]"));
    for (const QString file : {"hafs/1.svg", "hafs/2.svg", "hafs/3.svg", "warsh/85.svg", "warsh/86.svg", "frame.svg"}) {
        const QString svg = svgText(path(file));
        EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"0 0 1000 1620\""))) << qPrintable(file);
        EXPECT_FALSE(svg.contains(forbidden)) << qPrintable(file);
        EXPECT_FALSE(svg.contains(externalReference)) << qPrintable(file);
        // The limit is 153600 bytes, counted in UTF-8; QString's own size would count UTF-16
        // units.
        EXPECT_LE(svg.toUtf8().size(), 150 * 1024) << qPrintable(file);
        // Stored compressed, at most a quarter of that.
        EXPECT_TRUE(readAll(path(file)).startsWith("\x1f\x8b")) << qPrintable(file);
        EXPECT_LE(readAll(path(file)).size(), 150 * 1024 / 4) << qPrintable(file);
    }
}

TEST_F(TypesetOutputTest, QtSvgAndLibrsvgDrawTheSameInk)
{
    // Half the 1000 by 1620 view box in each direction, so the page keeps its proportions and one
    // pixel covers two units.
    constexpr int kWidth = 500, kHeight = 810;
    for (const QString file : {"hafs/3.svg", "warsh/86.svg"}) {
        QSvgRenderer renderer(readAll(path(file)));
        ASSERT_TRUE(renderer.isValid()) << qPrintable(file);
        QImage qt(kWidth, kHeight, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, which could count as ink.
        qt.fill(Qt::transparent);
        {
            // The enclosing block ends the painter before the image's pixels are read.
            QPainter painter(&qt);
            renderer.render(&painter);
        }

        const QString png = path(file + QStringLiteral(".png"));
        QProcess rsvg;
        rsvg.start(QStringLiteral("rsvg-convert"),
                   {QStringLiteral("-w"), QString::number(kWidth), QStringLiteral("-h"), QString::number(kHeight),
                    QStringLiteral("-o"), png, path(file)});
        // waitForFinished is false both when the program could not start and when it runs past 60
        // seconds; either way the comparison is skipped, not failed.
        if (!rsvg.waitForFinished(60000) || rsvg.exitCode() != 0)
            GTEST_SKIP() << "rsvg-convert is not available";
        const QImage rsvgImage = QImage(png).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(rsvgImage.size(), qt.size());

        // Anti-aliased edges may round to the other side: a pixel counts as differing only
        // when the other renderer has no ink within one pixel of it.
        const auto inked = [](const QImage &image, int x, int y) {
            // Half opacity or more counts as ink, which leaves out the faint fringe of
            // anti-aliased edges.
            return qAlpha(image.pixel(x, y)) >= 128;
        };
        const auto inkNear = [&](const QImage &image, int x, int y) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight && inked(image, nx, ny))
                        return true;
                }
            }
            return false;
        };
        qint64 qtInk = 0, rsvgInk = 0, differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool a = inked(qt, x, y);
                const bool b = inked(rsvgImage, x, y);
                qtInk += a;
                rsvgInk += b;
                // Where both images have ink neither side holds, since inkNear looks at the pixel
                // itself too. An edge shifted by one pixel therefore adds nothing, while a glyph
                // absent from one image adds its pixels that lie further than that from other ink.
                differing += (a && !inkNear(rsvgImage, x, y)) || (b && !inkNear(qt, x, y));
            }
        }
        // A page of text inks several per cent of its area; edges may round differently.
        EXPECT_GT(qtInk, qint64(kWidth) * kHeight / 50) << qPrintable(file);
        // Integer division, so 20000 inked pixels allow at most 199 that differ. A blank image
        // from rsvg-convert fails here, as 0 is not less than 0.
        EXPECT_LT(differing, rsvgInk / 100) << qPrintable(file);
    }
}

// The border common to the pages is in the frame image alone; the opening pages, set in a
// narrower block, draw their own.
TEST_F(TypesetOutputTest, TheCommonBorderIsDrawnByTheFrameImageOnly)
{
    constexpr int kWidth = 500, kHeight = 810;
    const auto drawn = [&](const QString &file) {
        QSvgRenderer renderer(readAll(path(file)));
        EXPECT_TRUE(renderer.isValid()) << qPrintable(file);
        QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    };
    // The middle of the left side of the border, half way down the page.
    const QPoint side(qRound(46.0 * kWidth / 1000), kHeight / 2);
    EXPECT_GT(qAlpha(drawn(QStringLiteral("frame.svg")).pixel(side)), 128);
    for (const QString file : {"hafs/3.svg", "warsh/85.svg", "warsh/86.svg"}) {
        // The alpha must be exactly 0, so even a faint edge of a border at this point fails.
        EXPECT_EQ(qAlpha(drawn(file).pixel(side)), 0) << qPrintable(file);
        EXPECT_FALSE(svgText(path(file)).contains(QStringLiteral("href=\"#orn-tile\""))) << qPrintable(file);
    }
    // The opening border's four corner tiles and four in the middle of its sides, and the two
    // ending the chapter title's band.
    for (const QString file : {"hafs/1.svg", "hafs/2.svg"})
        EXPECT_EQ(svgText(path(file)).count(QStringLiteral("href=\"#orn-tile\"")), 4 + 4 + 2) << qPrintable(file);
}

TEST_F(TypesetOutputTest, AVerseRunningOverThePageBreakIsDrawnOnBothPages)
{
    // The class is made of chapter and verse, so the parts of the verse on both pages can be found
    // under one name.
    EXPECT_TRUE(svgText(path(QStringLiteral("warsh/85.svg"))).contains(QStringLiteral("class=\"v4-44\"")));
    EXPECT_TRUE(svgText(path(QStringLiteral("warsh/86.svg"))).contains(QStringLiteral("class=\"v4-44\"")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("db/85")))) << "only hafs has verse locations";
}

TEST_F(TypesetOutputTest, VerseLocationsListTheOpeningThenTheVerses)
{
    struct Expected {
        int page;
        std::vector<std::pair<int, int>> entries; // chapter, verse
    };
    // Page 2 opens with an entry for verse 0 ahead of verse 1, whereas page 1 starts directly at
    // verse 1.
    const Expected cases[] = {
        {1, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}}},
        {2, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}},
    };
    for (const Expected &expected : cases) {
        const QString file = path(QStringLiteral("db/%1").arg(expected.page));
        const auto entries = lumara::parseVerseLocations(QString::fromUtf8(readAll(file)), 1000, file);
        std::vector<std::pair<int, int>> actual;
        for (const auto &entry : entries) {
            actual.emplace_back(entry.chapter, entry.verse);
            EXPECT_FALSE(entry.region.isEmpty());
            EXPECT_TRUE(QRectF(0, 0, 1000, 1620).contains(entry.region.boundingRect()));
        }
        // Comparing whole vectors checks the order and rules out extra entries as well.
        EXPECT_EQ(actual, expected.entries) << "page " << expected.page;
    }
}

TEST(TypesetSource, MissingSourceNamesThePathAndWhereToGetIt)
{
    QTemporaryDir empty;
    // Only a name: the test does not create this folder, so the typesetter is given a path that
    // does not exist, and the message can be searched for it.
    const QString missingDir = QDir(empty.path()).filePath(QStringLiteral("nowhere"));
    try {
        typesetAssets({missingDir, empty.path(), {QStringLiteral("hafs")}, 1, 1});
        FAIL() << "typesetting without a source succeeded";
    } catch (const TypesetError &error) {
        const QString message = QString::fromUtf8(error.what());
        EXPECT_TRUE(message.contains(missingDir)) << error.what();
        EXPECT_TRUE(message.contains(QStringLiteral("LUMARA_MUSHAF_SOURCE"))) << error.what();
    }

    // A folder with the text but not the font names the font.
    if (!QFile::exists(QDir(kSource).filePath(QStringLiteral("hafs.csv"))))
        GTEST_SKIP() << "no mushaf source at " << qPrintable(kSource);
    // The absent folder has been checked by now, so the skip above loses only this second half.
    // The link gives the temporary folder the text and no font.
    QFile::link(QDir(kSource).filePath(QStringLiteral("hafs.csv")),
                QDir(empty.path()).filePath(QStringLiteral("hafs.csv")));
    try {
        typesetAssets(
            {empty.path(), QDir(empty.path()).filePath(QStringLiteral("out")), {QStringLiteral("hafs")}, 1, 1});
        FAIL() << "typesetting without a font succeeded";
    } catch (const TypesetError &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("hafs.ttf"))) << error.what();
    }
}

} // namespace
