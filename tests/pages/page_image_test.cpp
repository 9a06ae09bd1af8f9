/*
 * Checks how page images are rendered from SVG files: their size, colours, transparency and error
 * texts, and the asset path a key gives. Most tests write a small picture into a temporary folder,
 * describe the wanted render with a PageImageKey and inspect the pixels that come back. Renders of
 * one page made by different routes (inverted or drawn at night, first or repeated, whole or as a
 * tile) are compared with small tolerances, since rounding may differ between them.
 */
#include "reader/pages/page_image.h"
#include "reader/pages/page_image_key.h"
#include "reader/pages/page_image_source.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lumara {
namespace {

// A 100 x 50 picture: left half opaque red (0xC0, 0x20, 0x10), right half transparent.
const QByteArray kHalfRed = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 50\">"
                            "<rect x=\"0\" y=\"0\" width=\"50\" height=\"50\" fill=\"#c02010\"/></svg>";

// The same picture as stored by the typesetter: compressed with gzip.
const QByteArray kHalfRedCompressed =
    QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x25\x8c\x41\x0e\x83\x30\x0c\x04\xbf\x62\x99\x3b\x5e\xa8"
               "\x7a\xa9\x92\x1c\xf8\x0a\x4d\x93\x48\x69\x41\x60\x61\xfa\xfb\x02\xbd\xac\x56\xb3\xa3\x75\xeb\x96"
               "\x68\x7f\xd7\xcf\xea\x39\xab\xce\x0f\x11\x33\x6b\xed\xd6\x4e\x4b\x92\x1e\x80\x1c\x06\xd3\x56\xa2"
               "\x0d\xd3\xee\x19\x04\xea\x00\xba\x83\x83\x5b\xe2\xa8\x74\x42\xa6\xef\x95\x56\x9e\x9a\x3d\x1f\x23"
               "\xe5\x58\x52\xd6\x7f\x7f\x95\x5a\x3d\x37\x23\x7a\x74\x60\x09\xee\x3c\x0d\x3f\x4f\x17\xed\xb0\x7c"
               "\x00\x00\x00",
               123);

// Writes `bytes` to `path`; false when the file cannot be written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    // A short write counts as failure too, because the returned byte count must equal the whole
    // size. The file is closed when it goes out of scope, so a caller can read it straight after.
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// One row of the rendering table. A row with an error text expects a null image, so its size and
// left colour are left empty and never compared.
struct RenderCase {
    const char *name;
    QByteArray svg; // empty: no file at all
    int pixelWidth;
    double devicePixelRatio;
    bool nightMode;
    QSize size;    // of the image, in device pixels
    QColor left;   // colour of the left half
    QString error; // when nothing can be drawn
};

TEST(PageImageTest, RendersAtTheWidthWithTheAspectRatioInDayOrNightColours)
{
    // The night row's colour follows from the day's: 0xC0, 0x20, 0x10 is 192, 32, 16, and 255
    // minus each gives 63, 223, 239, which is 0x3F, 0xDF, 0xEF. Heights are half the widths
    // because the view box is 100 by 50.
    const QList<RenderCase> cases = {
        {"by day", kHalfRed, 200, 1.0, false, {200, 100}, QColor(0xC0, 0x20, 0x10), {}},
        {"at night each channel c becomes 255 - c", kHalfRed, 200, 1.0, true, {200, 100}, QColor(0x3F, 0xDF, 0xEF), {}},
        {"stored compressed", kHalfRedCompressed, 200, 1.0, false, {200, 100}, QColor(0xC0, 0x20, 0x10), {}},
        {"sharp on a screen of pixel ratio 2", kHalfRed, 400, 2.0, false, {400, 200}, QColor(0xC0, 0x20, 0x10), {}},
        {"large enough for huge pages (8 MB)", kHalfRed, 2000, 1.0, false, {2000, 1000}, QColor(0xC0, 0x20, 0x10), {}},
        {"a missing file", {}, 200, 1.0, false, {}, {}, "no such file"},
        {"a file that is no SVG image", "not svg at all", 200, 1.0, false, {}, {}, "not a readable SVG image"},
    };
    QTemporaryDir dir;
    for (const RenderCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The row's position in the list, from 1, names its file. It is found by pointer
        // arithmetic, so c must be a reference to the list's element and not a copy. Separate
        // names keep the missing-file row from finding a picture written by an earlier row.
        const QString file = QDir(dir.path()).filePath(QStringLiteral("hafs/%1.svg").arg(&c - cases.data() + 1));
        // QFile creates no folders, so the subfolder has to exist before the first write.
        QDir(dir.path()).mkpath("hafs");
        if (!c.svg.isEmpty()) {
            ASSERT_TRUE(writeFile(file, c.svg));
        }
        const PageImageKey key {"hafs", 0, c.pixelWidth, c.devicePixelRatio, c.nightMode};

        const PageImage image = renderPageImage(file, key);

        EXPECT_EQ(image.file, file);
        EXPECT_EQ(image.error, c.error);
        if (!c.error.isEmpty()) {
            EXPECT_TRUE(image.image.isNull());
            continue;
        }
        EXPECT_EQ(image.image.size(), c.size);
        EXPECT_EQ(image.image.devicePixelRatio(), c.devicePixelRatio);
        // Height over width: 50 / 100, whatever the pixel width or the screen's ratio.
        EXPECT_DOUBLE_EQ(image.aspectRatio(), 0.5);
        // Samples the middle of the left half, far from the edge where the colours meet: in a 200
        // by 100 image that is 50,50, with the edge at x = 100. The check below mirrors it at x =
        // 150.
        EXPECT_EQ(image.image.pixelColor(c.size.width() / 4, c.size.height() / 2), c.left);
        // Transparent areas stay transparent at night too.
        EXPECT_EQ(image.image.pixelColor(c.size.width() * 3 / 4, c.size.height() / 2).alpha(), 0);
    }
}

TEST(PageImageTest, InvertingTheColoursOfARenderMatchesARenderInTheOtherColours)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath("page.svg");
    // Antialiased edges give partly transparent pixels too.
    ASSERT_TRUE(writeFile(file,
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 50\">"
                          "<circle cx=\"30\" cy=\"25\" r=\"17.3\" fill=\"#2060a0\"/></svg>"));
    const PageImageKey day {"hafs", 0, 160, 1.0, false};
    PageImageKey night = day;
    night.nightMode = true;

    // Inverts a finished day render, while the image below is drawn for night from the start; the
    // keys differ in nightMode alone.
    const QImage derived = withColoursInverted(renderPageImage(file, day)).image;
    const QImage rendered = renderPageImage(file, night).image;
    ASSERT_EQ(derived.size(), rendered.size());
    for (int y = 0; y < rendered.height(); ++y) {
        for (int x = 0; x < rendered.width(); ++x) {
            const QRgb a = derived.pixel(x, y);
            const QRgb b = rendered.pixel(x, y);
            // The limit of 6 covers the three colour differences added together, for example 2 in
            // each channel. Alpha gets no tolerance, since inverting must not change how much of a
            // pixel is covered.
            ASSERT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)), 6)
                << x << "," << y;
            ASSERT_EQ(qAlpha(a), qAlpha(b));
        }
    }
}

TEST(PageImageTest, LaterDrawsOfAPageLookLikeItsFirst)
{
    // The first draw is QtSvg's; later draws, and every tile, come from the page's recording.
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath("page.svg");
    ASSERT_TRUE(
        writeFile(file,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 160\">"
                  "<circle cx=\"30\" cy=\"25\" r=\"17.3\" fill=\"#2060a0\" stroke=\"#000\" stroke-width=\"1.5\"/>"
                  "<path d=\"M3.3 7.1L97.7 151.9L91 153z\" fill=\"#900\" opacity=\"0.7\"/></svg>"));
    PageImageSource source(file);
    const PageImageKey key {"hafs", 0, 700, 1.0, false};
    // The order matters: both whole renders and the tile must come from the same source object, or
    // each would be a first draw and the comparison would show nothing.
    const QImage first = source.render(key).image;
    const QImage second = source.render(key).image;
    // A tile away from the page's origin, so a wrong offset would show up as a difference.
    const PageImage tile = source.render(key.tile(1, 1));
    ASSERT_EQ(first.size(), second.size());
    int largest = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const QRgb a = first.pixel(x, y);
            const QRgb b = second.pixel(x, y);
            // Tile pixels are stored relative to the tile's own corner, so its origin is
            // subtracted. Outside the tile the second render stands in, which merely repeats a
            // comparison already made.
            const QRgb c = tile.area.contains(x, y) ? tile.image.pixel(x - tile.area.x(), y - tile.area.y()) : b;
            for (const QRgb other : {b, c}) {
                largest = std::max({largest, std::abs(qRed(a) - qRed(other)), std::abs(qGreen(a) - qGreen(other)),
                                    std::abs(qBlue(a) - qBlue(other)), std::abs(qAlpha(a) - qAlpha(other))});
            }
        }
    }
    EXPECT_LE(largest, 1);
}

TEST(PageImageKeyTest, NamesTheReadingsPageImage)
{
    // Page indexes count from 0 and file names from 1, so index 603 gives 604.svg. Width, pixel
    // ratio and night mode do not affect the path.
    EXPECT_EQ((PageImageKey {"hafs", 0, 100, 1.0, false}.assetPath()), "hafs/1.svg");
    EXPECT_EQ((PageImageKey {"warsh", 603, 100, 1.0, true}.assetPath()), "warsh/604.svg");
}

} // namespace
} // namespace lumara
