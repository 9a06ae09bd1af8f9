#include "reader/pages/page_frame.h"
#include "reader/pages/page_image.h"
#include "reader/pages/page_image_key.h"
#include "reader/pages/page_image_source.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace lumara {
namespace {

// A page and a frame in the same 100 x 160 box: the page's text inside, the frame's two
// tones of rules around it (at fractional places, so their edges are anti-aliased), and the
// two drawn together, as a page image with its own border would hold them.
const QByteArray kPageInk = "<path d=\"M20 30h60v7.3h-60z M30 60.5h40v20h-40z\" fill=\"#000\"/>";
const QByteArray kFrameInk = "<path d=\"M5.3 5.3h89.4v149.4h-89.4zM8.6 8.6v142.8h82.8v-142.8z\" fill=\"#000\" "
                             "fill-rule=\"evenodd\"/><path d=\"M6.1 6.1h87.8v1.6h-87.8z\" fill=\"#dedede\"/>";

QByteArray svg(const QByteArray &content)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 160\">" + content + "</svg>";
}

class PageFrameTest : public ::testing::Test {
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(_dir.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QImage render(const QString &file, bool nightMode, PageFrame *frame = nullptr)
    {
        const PageImage page = renderPageImage(file, PageImageKey {"hafs", 2, 300, 1.0, nightMode}, frame);
        EXPECT_FALSE(page.failed()) << qPrintable(page.error);
        return page.image;
    }

    QTemporaryDir _dir;
};

// The largest difference of any channel of any pixel.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

TEST_F(PageFrameTest, AFramedPageLooksAsIfTheBorderWereItsOwnInBothColoursWholeOrInTiles)
{
    const QString page = write("3.svg", svg(kPageInk));
    const QString whole = write("whole.svg", svg(kFrameInk + kPageInk));
    PageFrame frame(write("frame.svg", svg(kFrameInk)));
    for (const bool night : {false, true}) {
        const QImage framed = render(page, night, &frame);
        const QImage unframed = render(page, night);
        const QImage expected = render(whole, night);
        ASSERT_EQ(framed.size(), expected.size());
        EXPECT_GT(largestDifference(framed, unframed), 200) << "the frame was drawn, night " << night;
        // Rounding of the blend may differ by a level from drawing both at once.
        EXPECT_LE(largestDifference(framed, expected), 2) << "night " << night;
        // The frame drawn into tiles of a page 1200 wide, put together, is the frame drawn
        // over the whole page.
        const PageImageKey key {"hafs", 2, 1200, 1.0, night};
        const QImage large = renderPageImage(page, key, &frame).image;
        QImage assembled(large.size(), QImage::Format_ARGB32_Premultiplied);
        assembled.fill(Qt::red);
        PageImageSource source(page);
        for (int row = 0; row * PageImageKey::kTilePixels < large.height(); ++row) {
            for (int column = 0; column * PageImageKey::kTilePixels < large.width(); ++column) {
                const PageImage tile = source.render(key.tile(column, row), &frame);
                ASSERT_FALSE(tile.failed()) << qPrintable(tile.error);
                ASSERT_EQ(tile.area, key.tile(column, row).tileArea() & large.rect());
                QPainter painter(&assembled);
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.drawImage(tile.area.topLeft(), tile.image);
            }
        }
        EXPECT_LE(largestDifference(assembled, large), 2) << "night " << night;
    }
}

TEST_F(PageFrameTest, OnlyTheOpeningPagesKeepTheirOwnBorder)
{
    EXPECT_FALSE(PageFrame::framesPage(0));
    EXPECT_FALSE(PageFrame::framesPage(1));
    EXPECT_TRUE(PageFrame::framesPage(2));
    EXPECT_TRUE(PageFrame::framesPage(603));
}

TEST_F(PageFrameTest, AMissingOrDamagedFrameLeavesThePageAsItIs)
{
    const QString page = write("3.svg", svg(kPageInk));
    for (const QString &frameFile : {QDir(_dir.path()).filePath("none.svg"), write("frame.svg", "<svg")}) {
        PageFrame frame(frameFile);
        const QImage without = render(page, false);
        EXPECT_EQ(render(page, false, &frame), without) << qPrintable(frameFile);
        EXPECT_EQ(render(page, false, &frame), without) << qPrintable(frameFile);
    }
}

} // namespace
} // namespace lumara
