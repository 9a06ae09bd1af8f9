/*
 * Checks how page images get to the screen: drawn whole while small, in tiles once zoomed far in,
 * and with the last frame kept until the new zoom is sharp. A zoom makes the pager ask its
 * renderer for images, threads draw them, and they are taken in while this thread processes
 * events. Several checks therefore stand directly after setZoom, with no event processed in
 * between, to see the pager while it still waits. The others call waitForImages first and then
 * compare pixels or the renderer's counts.
 */
#include "pager_fixture.h"

#include "reader/pages/page_image.h"
#include "reader/pages/page_image_renderer.h"
#include "reader/pages/page_item.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <functional>

namespace lumara {
namespace {

using PagerLargeImageTest = PagerFixture;

// If a paint that misses the cache asked for its image again, a page too large to be kept would be
// drawn without end. The number of renders must stay the same over five paints.
TEST_F(PagerLargeImageTest, APageLargerThanTheCacheIsDrawnOnceAndTheViewStaysIdle)
{
    setting.page = 10;
    makeView();
    // A cache of one kilobyte holds no page image of this pager.
    view->renderer().setCacheKilobytes(1);
    // At 400 x 640 and four bytes a pixel the page takes about 1000 kilobytes, far beyond the
    // cache.
    view->setZoom(2.0);
    ASSERT_TRUE(waitForImages());
    const int renders = view->renderer().renderedCount();
    for (int frame = 0; frame < 5; ++frame) {
        const QImage shown = grab();
        EXPECT_TRUE(near(shown.pixelColor(100, 300), Qt::white) || near(shown.pixelColor(100, 300), Qt::black));
        // Lets the paint's consequences arrive, so that a new request would show in the counts.
        QCoreApplication::processEvents();
        EXPECT_EQ(view->renderer().pendingCount(), 0) << frame;
    }
    EXPECT_EQ(view->renderer().renderedCount(), renders);
    // The page has its image though the cache cannot hold it, so it does not depend on the cache
    // to stay ready.
    EXPECT_TRUE(view->pageItem(10)->imageReady());
}

// Page 11 drawn with shapes whose every edge is anti-aliased, in a 1000 x 1000 pager fitting
// the width: zoomed three times, the page image is 3000 x 4800, far above the size drawn
// whole.
class PagerTilesTest : public PagerFixture {
protected:
    void SetUp() override
    {
        PagerFixture::SetUp();
        QFile file(QDir(dir.path()).filePath(QStringLiteral("hafs/11.svg")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 160\">"
                   "<rect width=\"100\" height=\"160\" fill=\"#fff\"/>"
                   "<circle cx=\"48.3\" cy=\"77.7\" r=\"31.1\" fill=\"none\" stroke=\"#207\" stroke-width=\"3.3\"/>"
                   "<path d=\"M3.3 7.1L97.7 151.9L91 153z\" fill=\"#900\"/>"
                   "<path d=\"M10 140C30 90 70 190 90 20\" fill=\"none\" stroke=\"#000\" stroke-width=\"0.7\"/>"
                   "</svg>");
    }
};

// Draws the same page once in a single piece and compares it with the window pixel by pixel, so a
// gap, a shift or a seam between tiles shows up as a colour difference.
TEST_F(PagerTilesTest, TilesCoverTheViewExactlyAtZoomThree)
{
    setting.page = 11;
    view = std::make_unique<QuranPageView>(setting, state, dir.path());
    view->resize(1000, 1000);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    ASSERT_TRUE(waitForImages());
    view->setZoom(3.0);
    // Off the centre but within the 1000 pixels that a page of 3000 can move in a view of 1000, so
    // the image still fills the whole width.
    view->setPan(-370.0);
    ASSERT_TRUE(waitForImages());

    const PageItem *item = view->pageItem(11);
    ASSERT_TRUE(item->tiled());
    const PageImageKey key = item->imageKey();
    ASSERT_EQ(key.pixelWidth, 3000);
    EXPECT_FALSE(view->renderer().cached(key).has_value()) << "the whole page was drawn";
    const QImage shown = grab().convertToFormat(QImage::Format_ARGB32);
    const QImage whole =
        renderPageImage(QDir(dir.path()).filePath(key.assetPath()), key).image.convertToFormat(QImage::Format_ARGB32);
    // Where the image's top left pixel lies in the pager. Subtracting it turns a place in the
    // window into one in the image: with an origin of -1370, column 0 shows image column 1370.
    const QPoint origin = item->pos() + item->imageRect().topLeft();
    // Both must be negative for the view to begin inside the image. Otherwise the loop would read
    // pixels before its first row or column.
    ASSERT_LT(origin.x(), 0);
    ASSERT_LT(origin.y(), 0);
    int largest = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y), b = whole.pixel(x - origin.x(), y - origin.y());
            largest = std::max(
                {largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    }
    // The largest difference in any colour channel, out of 255. One step is allowed for rounding.
    EXPECT_LE(largest, 1);
}

// Page 13 covered in stroked circles, which take the render threads a while at zoom 3, in a
// 1000 x 1000 pager fitting the width: drawn whole at zoom 1, in tiles at zoom 3.
class PagerZoomHoldTest : public PagerFixture {
protected:
    // Pages count from 0 and their files from 1, so this page is drawn from hafs/13.svg.
    static constexpr int kPage = 12;

    void SetUp() override
    {
        PagerFixture::SetUp();
        QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 160\">"
                                     "<rect width=\"100\" height=\"160\" fill=\"#fff\"/>");
        // Plain arithmetic scatters the circles, so every run draws the same page. Circle 3 has
        // its centre at 11.3, 159.7, a radius of 7 and the fill #204183.
        for (int circle = 0; circle < 30; ++circle) {
            svg += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"#%4\" stroke=\"#000\" "
                                  "stroke-width=\"0.3\"/>")
                       .arg((circle * 37) % 100 + 0.3)
                       .arg((circle * 53) % 160 + 0.7)
                       .arg(4 + circle % 9)
                       .arg(QString::number(0x204060 + circle * 97, 16).right(6));
        }
        svg += QStringLiteral("</svg>");
        QFile file(QDir(dir.path()).filePath(QStringLiteral("hafs/%1.svg").arg(kPage + 1)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(svg.toUtf8());
        // The drawing must be complete on disk before show() makes the pager that reads it.
        file.close();
        show();
    }

    // A new pager on the page at zoom 1, its images drawn and painted.
    void show()
    {
        // Also called in the middle of a test to start again at zoom 1, where it replaces the
        // pager there was.
        setting.page = kPage;
        view = std::make_unique<QuranPageView>(setting, state, dir.path());
        view->resize(1000, 1000);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        ASSERT_TRUE(waitForImages());
        // Lets the images just received be painted, since screen() reads what was painted last.
        QCoreApplication::processEvents();
    }

    // What the window shows: the content of its backing store, not a new rendering.
    QImage screen() const { return view->screen()->grabWindow(view->winId()).toImage(); }

    bool sharp() const { return view->pageItem(kPage)->imageReady(); }
};

TEST_F(PagerZoomHoldTest, AZoomStepKeepsTheLastFrameUntilTheViewIsSharp)
{
    const QImage before = screen();
    QElapsedTimer clock;
    // Started before the zoom, so this clock reaches the limit no later than the pager's own wait,
    // and the loop stops checking before the pager may show something else.
    clock.start();
    view->setZoom(3.0);
    ASSERT_TRUE(view->pageItem(kPage)->tiled());
    int framesHeld = 0;
    // Both conditions are asked again after the events, since tiles may have come or the time run
    // out meanwhile.
    while (!sharp() && clock.elapsed() < QuranPageView::kZoomHoldMilliseconds) {
        QCoreApplication::processEvents();
        // Tiles are taken in on this thread only: not sharp now means not sharp at the paint.
        if (!sharp() && clock.elapsed() < QuranPageView::kZoomHoldMilliseconds) {
            ASSERT_TRUE(screen() == before) << "painted after " << clock.elapsed() << " ms";
            ++framesHeld;
        }
    }
    ASSERT_TRUE(waitForImages());
    // Being sharp comes before being painted, so the new frame gets time to appear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen() != before; }, 5000));
    // Without a single checked frame the loop would have proved nothing.
    EXPECT_GT(framesHeld, 0) << "the view was sharp before it was ever painted";
}

TEST_F(PagerZoomHoldTest, AZoomStepShowsWhatStandsInOnceItsWaitRunsOut)
{
    const QImage before = screen();
    QElapsedTimer clock;
    clock.start();
    view->setZoom(3.0);
    // The tiles asked for are dropped and never come.
    view->renderer().keepOnly({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen() != before; }, 5000));
    EXPECT_GE(clock.elapsed(), QuranPageView::kZoomHoldMilliseconds);
    // The new frame came because the wait ended, not because the page was ready.
    EXPECT_FALSE(sharp());
}

// The pager holds its last frame by switching off its own updates. A move must switch them on
// again within the call, or the view would seem stuck under the user's hand, so no events are
// processed before the check.
TEST_F(PagerZoomHoldTest, MovingThePagesDuringTheWaitShowsThemAtOnce)
{
    const QList<std::pair<const char *, std::function<void(QuranPageView &)>>> moves = {
        {"panned",
         [](QuranPageView &pager) {
             pager.setPan(pager.pan() - 100);
         }},
        {"scrolled",
         [](QuranPageView &pager) {
             pager.scrollShownPagesTo(300);
         }},
        {"resized",
         [](QuranPageView &pager) {
             pager.resize(990, 1000);
         }},
        {"turned",
         [](QuranPageView &pager) {
             pager.jumpToPage(kPage + 1);
         }},
    };
    for (const auto &[name, move] : moves) {
        SCOPED_TRACE(name);
        // The move before ended the hold, so each move gets a new pager with a wait of its own.
        show();
        view->setZoom(3.0);
        ASSERT_FALSE(sharp());
        ASSERT_FALSE(view->updatesEnabled()) << "the last frame is not held";
        move(*view);
        EXPECT_TRUE(view->updatesEnabled());
    }
}

TEST_F(PagerZoomHoldTest, TilesMadeFromTheOtherColoursShowOnlyTheLaidOutStep)
{
    // Every tile of the page at zoom 3 by day is at hand: at night they are made from those
    // at once, while the step lays the pages out, wherever it has them on the way.
    view->setZoom(3.0);
    // The page is 4800 tall in a view of 1000, which leaves 3800 to scroll. Steps of 500 overlap
    // by half a view, and the extra 500 in the condition admits the stop at 4000, so the bottom
    // edge is covered too.
    for (double y = 0.0; y <= view->pageItem(kPage)->scrollLimit() + 500.0; y += 500.0) {
        view->scrollShownPagesTo(y);
        ASSERT_TRUE(waitForImages());
    }
    view->setZoom(1.0);
    setting.nightMode = true;
    view->rebuild();
    ASSERT_TRUE(waitForImages());
    const PageItem *item = view->pageItem(kPage);
    QList<double> paintedAt;
    struct PaintWatch : QObject {
        const PageItem *item;
        QList<double> &scrolls;
        PaintWatch(const PageItem *item, QList<double> &scrolls) : item(item), scrolls(scrolls) { }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // The filter runs before the item paints, so this is the scroll the paint will use.
            // Returning false lets the paint go ahead.
            if (watched == item && event->type() == QEvent::Paint)
                scrolls.append(item->scrollY());
            return false;
        }
    } watch(item, paintedAt);
    view->pageItem(kPage)->installEventFilter(&watch);
    view->setZoom(3.0);
    // Read after setZoom has returned, so it is the final position. A paint from part way through
    // the step would have recorded another one.
    const double scrolled = item->scrollY();
    ASSERT_GT(scrolled, 0.0) << "the middle of the page stays in the middle of the view";
    QCoreApplication::processEvents();
    // With no paint recorded the loop below would pass without checking anything.
    ASSERT_FALSE(paintedAt.isEmpty());
    for (const double scroll : std::as_const(paintedAt))
        EXPECT_EQ(scroll, scrolled);
}

TEST_F(PagerZoomHoldTest, TilesBeyondTheViewWaitForThoseInView)
{
    view->setZoom(3.0);
    const PageItem *item = view->pageItem(kPage);
    const QList<PageImageKey> inView = item->tilesInView();
    const QList<PageImageKey> withMargin = item->tilesInView(PageItem::kTileMargin);
    ASSERT_GT(withMargin.size(), inView.size());
    // Counted before any event is processed: only the tiles in view have been asked for so far.
    // The margin's tiles come later, and waitForImages waits for them as well.
    EXPECT_EQ(view->renderer().pendingCount(), inView.size());
    ASSERT_TRUE(waitForImages());
    for (const PageImageKey &tile : withMargin)
        EXPECT_TRUE(view->renderer().cached(tile).has_value()) << tile.tileColumn << "," << tile.tileRow;
}

// Three parsed pages at first, 10 to 12. After the jump only 602 and 603 may remain, where keeping
// the old ones would give five.
TEST_F(PagerTilesTest, ParsedPagesAreDroppedWithTheirPages)
{
    setting.page = 11;
    makeView();
    EXPECT_EQ(view->renderer().parsedPageCount(), 3); // the page and its neighbours
    view->jumpToPage(603);
    ASSERT_TRUE(waitForImages());
    EXPECT_EQ(view->renderer().parsedPageCount(), 2); // the last page has one neighbour
}

} // namespace
} // namespace lumara
