/*
 * Compares a page recorded by PageDrawing with QtSvg's own rendering of the same picture, pixel by
 * pixel. Each SVG is loaded into a QSvgRenderer, recorded once, and then painted through both
 * routes into images of equal size and format, so that the largest channel difference can be
 * bounded. The second test pins the other outcome, where recording yields nothing and the caller
 * has no drawing to use.
 */
#include "reader/pages/page_drawing.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace lumara {
namespace {

// The largest difference of one channel between two images of the same size.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        // Reading a row as QRgb needs 32-bit pixels, which drawn() supplies. Its format is
        // premultiplied, so the colours are compared after scaling by alpha. The loops are bounded
        // by the first image alone, hence the need for equal sizes.
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            largest =
                std::max({largest, std::abs(qRed(rowA[x]) - qRed(rowB[x])), std::abs(qGreen(rowA[x]) - qGreen(rowB[x])),
                          std::abs(qBlue(rowA[x]) - qBlue(rowB[x])), std::abs(qAlpha(rowA[x]) - qAlpha(rowB[x]))});
        }
    }
    return largest;
}

// The part of the picture drawn at pageSize into an image of area's size, as a tile is.
template<typename Draw>
QImage drawn(QSize pageSize, QRect area, Draw draw)
{
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without this fill, pixels that neither route
    // paints would differ at random.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Moves the page so that the area's corner lands on the image's origin: for the area at
    // 512,512, page pixel 600,520 is painted at 88,8. The target passed to draw stays the whole
    // page, which keeps the scale the same for each area.
    painter.translate(-area.topLeft());
    draw(painter, QRectF(QPointF(0, 0), QSizeF(pageSize)));
    return image;
}

struct PictureCase {
    const char *name;
    QByteArray svg;
};

TEST(PageDrawingTest, DrawsWhatQtSvgDrawsWholeAndInTiles)
{
    // The last picture tests fill rules beside plain bars. The squares at 20 to 30 and 25 to 35
    // overlap and must fill as one solid shape, while the even-odd square at 50 to 60 must keep
    // its hole from 52 to 58.
    const QList<PictureCase> cases = {
        {"glyphs placed from their definitions, as the typesetter writes pages",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
         "viewBox=\"0 0 100 160\"><defs><path id=\"g1\" d=\"m2-14l15-9-13-18 1-10 16-19 16-8 8-1 5 5-46 17z\"/>"
         "<path id=\"g2\" d=\"m0-22h30l1 20-15 2h-9z\" fill-rule=\"evenodd\"/></defs>"
         "<g fill=\"#1a1a1a\"><use xlink:href=\"#g1\" x=\"10\" y=\"40\"/><use xlink:href=\"#g2\" x=\"55.5\" "
         "y=\"41.3\"/>"
         "<g transform=\"translate(3 90) scale(0.7)\"><use xlink:href=\"#g1\" x=\"20\" y=\"30\"/></g></g>"
         "<use xlink:href=\"#g2\" x=\"60\" y=\"150\" fill=\"#a03\"/></svg>"},
        {"strokes, opacity and basic shapes",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 160\">"
         "<rect x=\"5\" y=\"5\" width=\"90\" height=\"150\" fill=\"none\" stroke=\"#207\" stroke-width=\"1.3\"/>"
         "<circle cx=\"48.3\" cy=\"77.7\" r=\"31.1\" fill=\"#0c0\" fill-opacity=\"0.5\" stroke=\"#207\" "
         "stroke-width=\"3.3\"/><polyline points=\"10,10 40,60 90,20\" fill=\"none\" stroke=\"#000\"/>"
         "<polygon points=\"10,150 50,110 90,150\" fill=\"#900\" opacity=\"0.6\"/>"
         "<line x1=\"0\" y1=\"160\" x2=\"100\" y2=\"0\" stroke=\"#05a\" stroke-width=\"0.4\"/></svg>"},
        {"bars of a border, kept as rectangles, beside a shape that is not one",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 160\">"
         "<path d=\"M6.05 7.18l87.9 0 0 0.81 -87.9 0ZM95.02 9.05l0.81 0 0 139.9 -0.81 0ZM4.18 9.05l0.81 0 0 139.9 "
         "-0.81 0Z\" fill=\"#000\"/><path d=\"M6.05 7.31l87.9 0 0 0.63 -87.9 0Z\" fill=\"#dedede\"/>"
         "<path d=\"M20 20h10v10h-10zM25 25h10v10h-10z\" fill=\"#400\"/>"
         "<path d=\"M50 50h10v10h-10zM52 52h6v6h-6z\" fill=\"#040\" fill-rule=\"evenodd\"/></svg>"},
    };
    // Ten pixels for each unit of the 100 by 160 view box, on both axes, so neither route has to
    // stretch the picture.
    const QSize pageSize(1000, 1600);
    for (const PictureCase &picture : cases) {
        SCOPED_TRACE(picture.name);
        QSvgRenderer svg(picture.svg);
        ASSERT_TRUE(svg.isValid());
        const std::optional<PageDrawing> drawing = PageDrawing::record(svg);
        ASSERT_TRUE(drawing.has_value());
        // The whole page, a tile that touches no page edge, and a strip cut short by the bottom
        // edge: 1536 + 64 = 1600.
        for (const QRect area : {QRect(QPoint(0, 0), pageSize), QRect(512, 512, 512, 512), QRect(0, 1536, 512, 64)}) {
            SCOPED_TRACE(QStringLiteral("area %1,%2").arg(area.x()).arg(area.y()).toStdString());
            const QImage ours = drawn(pageSize, area, [&](QPainter &p, QRectF target) { drawing->draw(p, target); });
            const QImage theirs = drawn(pageSize, area, [&](QPainter &p, QRectF target) { svg.render(&p, target); });
            // One level of 255 is allowed for rounding in anti-aliased edges; a shifted or missing
            // shape would differ by far more.
            EXPECT_LE(largestDifference(ours, theirs), 1);
        }
    }
}

TEST(PageDrawingTest, PicturesWithImagesAreLeftToQtSvg)
{
    const QList<PictureCase> cases = {
        {"an image",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 100 "
         "50\">"
         "<image width=\"10\" height=\"10\" xlink:href=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAA"
         "fFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==\"/></svg>"},
    };
    for (const PictureCase &picture : cases) {
        SCOPED_TRACE(picture.name);
        QSvgRenderer svg(picture.svg);
        ASSERT_TRUE(svg.isValid());
        // The renderer accepts this SVG, so the empty result comes from the recording and not from
        // a picture that failed to load.
        EXPECT_FALSE(PageDrawing::record(svg).has_value());
    }
}

} // namespace
} // namespace lumara
