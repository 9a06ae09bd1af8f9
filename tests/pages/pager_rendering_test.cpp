#include "pager_fixture.h"

#include "reader/pages/page_image_renderer.h"
#include "reader/pages/page_item.h"

#include <QTest>

namespace lumara {
namespace {

using PagerRenderingTest = PagerFixture;

QColor inverted(QColor colour)
{
    return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue(), colour.alpha());
}

TEST_F(PagerRenderingTest, DrawsThePageOfTheReadingByDayAndInvertedAtNight)
{
    struct Case {
        const char *reading;
        bool nightMode;
    };
    setting.page = 11;
    makeView();
    for (const Case &c : {Case {"hafs", false}, Case {"hafs", true}, Case {"warsh", true}, Case {"warsh", false}}) {
        SCOPED_TRACE(std::string(c.reading) + (c.nightMode ? " at night" : " by day"));
        setting.reading = c.reading;
        setting.nightMode = c.nightMode;
        view->rebuild();
        ASSERT_TRUE(waitForImages());

        const QImage image = grab();
        const auto colour = [&c](QColor day) {
            return c.nightMode ? inverted(day) : day;
        };
        EXPECT_TRUE(near(image.pixelColor(kWhite), colour(Qt::white)));
        EXPECT_TRUE(near(image.pixelColor(kBar), colour(Qt::black)));
        EXPECT_TRUE(near(image.pixelColor(kMarker), colour(markerColour(c.reading, 11))));
    }
}

TEST_F(PagerRenderingTest, NightModeTakesEffectAtOnceWithoutRenderingAgain)
{
    setting.page = 10;
    makeView();
    const int renders = view->renderer().renderedCount();
    for (bool nightMode : {true, false}) {
        setting.nightMode = nightMode;
        view->rebuild();
        for (int page : {9, 10, 11})
            EXPECT_TRUE(view->pageItem(page)->imageReady()) << page;
        const QImage image = grab();
        EXPECT_TRUE(near(image.pixelColor(kWhite), nightMode ? QColor(Qt::black) : QColor(Qt::white)));
        EXPECT_TRUE(near(image.pixelColor(kBar), nightMode ? QColor(Qt::white) : QColor(Qt::black)));
    }
    EXPECT_EQ(view->renderer().renderedCount(), renders);
}

TEST_F(PagerRenderingTest, AWidthChangeRendersAgainAtTheNewWidth)
{
    setting.page = 10;
    makeView();
    const int rendersBefore = view->renderer().renderedCount();

    view->resize(100, kHeight);
    // Until the new image is ready, the old one stands in, scaled to the new width.
    EXPECT_FALSE(view->pageItem(10)->imageReady());
    EXPECT_TRUE(near(grab().pixelColor(50, 200 - 80 + 145), markerColour("hafs", 10)));

    ASSERT_TRUE(waitForImages());
    EXPECT_EQ(view->pageItem(10)->imageKey().pixelWidth, 100);
    EXPECT_EQ(view->pageItem(10)->imageRect(), QRect(0, 120, 100, 160));
    EXPECT_GE(view->renderer().renderedCount(), rendersBefore + 1);
    EXPECT_TRUE(near(grab().pixelColor(50, 120 + 145), markerColour("hafs", 10)));
}

TEST_F(PagerRenderingTest, ALiveResizeDrawsOnlyTheSizeItSettlesOnThePageInViewFirst)
{
    setting.page = 10;
    makeView();
    const int renders = view->renderer().renderedCount();

    // A window edge dragged: three sizes in quick succession.
    for (int width : {190, 180, 170})
        view->resize(width, kHeight);
    EXPECT_EQ(view->renderer().pendingCount(), 0) << "something is drawn at a size passed through";
    const QRect place = view->pageItem(10)->imageRect();
    EXPECT_EQ(place.width(), 170);
    // The image of the first size stands in, scaled.
    EXPECT_TRUE(near(grab().pixelColor(85, place.top() + place.height() * 145 / 160), markerColour("hafs", 10)));

    // Once the size has settled, the page in view is drawn at it, and only that page...
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->pageItem(10)->imageReady(); }, 2000));
    EXPECT_EQ(view->renderer().renderedCount(), renders + 1);
    EXPECT_FALSE(view->imagesReady()) << "the neighbours were drawn before the size held still a while";
    EXPECT_EQ(view->renderer().parsedPageCount(), 3) << "the neighbours' files are parsed again";
    // ...and the neighbours once it has held still a while.
    ASSERT_TRUE(waitForImages());
    EXPECT_EQ(view->renderer().renderedCount(), renders + 3);
}

TEST_F(PagerRenderingTest, AMissingPageImageShowsAMessageNamingTheFile)
{
    setting.page = 5; // no page images were written for page numbers 5 to 7
    makeView();

    const std::optional<PageImage> image = view->renderer().cached(view->pageItem(5)->imageKey());
    ASSERT_TRUE(image.has_value());
    EXPECT_TRUE(image->failed());
    EXPECT_TRUE(image->file.endsWith("hafs/6.svg"));
    // Some text is drawn where the page would be: not a blank page area.
    const QImage grabbed = grab();
    const QColor background = grabbed.pixelColor(0, 0);
    int drawn = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            drawn += grabbed.pixelColor(x, y) != background;
    EXPECT_GT(drawn, 50);
}

TEST_F(PagerRenderingTest, RequestsForPagesNoLongerBuiltAreDropped)
{
    setting.page = 10;
    makeView();
    // Jumping on before the first page's images are done: the far pages' renders are not kept.
    view->jumpToPage(601);
    view->jumpToPage(1);
    ASSERT_TRUE(waitForImages());
    for (int page : {600, 601, 602}) {
        const PageImageKey key {"hafs", page, kWidth, 1.0, false};
        EXPECT_FALSE(view->renderer().cached(key).has_value()) << page;
    }
    EXPECT_TRUE(near(grab().pixelColor(kMarker), markerColour("hafs", 1)));
}

} // namespace
} // namespace lumara
