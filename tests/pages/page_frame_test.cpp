#include "reader/pages/page_frame.h"
#include "reader/pages/page_image.h"
#include "reader/pages/page_image_key.h"

#include <QDir>
#include <QFile>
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

    QImage render(const QString &file, bool nightMode)
    {
        const PageImage page = renderPageImage(file, PageImageKey {"hafs", 2, 300, 1.0, nightMode});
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

TEST_F(PageFrameTest, AFramedPageLooksAsIfTheBorderWereItsOwnInBothColours)
{
    const QString page = write("3.svg", svg(kPageInk));
    const QString whole = write("whole.svg", svg(kFrameInk + kPageInk));
    PageFrame frame(write("frame.svg", svg(kFrameInk)));
    for (const bool night : {false, true}) {
        QImage framed = render(page, night);
        const QImage unframed = framed.copy();
        frame.drawOver(framed, night);
        const QImage expected = render(whole, night);
        ASSERT_EQ(framed.size(), expected.size());
        EXPECT_GT(largestDifference(framed, unframed), 200) << "the frame was drawn, night " << night;
        // Rounding of the blend may differ by a level from drawing both at once.
        EXPECT_LE(largestDifference(framed, expected), 2) << "night " << night;
        // Drawing it again over a fresh page gives the same: the frame is kept, not redrawn.
        QImage again = unframed.copy();
        frame.drawOver(again, night);
        EXPECT_EQ(again, framed);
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
        QImage image = render(page, false);
        const QImage before = image.copy();
        frame.drawOver(image, false);
        frame.drawOver(image, false);
        EXPECT_EQ(image, before) << qPrintable(frameFile);
    }
}

} // namespace
} // namespace lumara
