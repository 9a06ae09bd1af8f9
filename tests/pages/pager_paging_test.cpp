#include "pager_fixture.h"

#include "reader/pages/page_item.h"

#include <QApplication>
#include <QAbstractAnimation>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

namespace lumara {
namespace {

using PagerPagingTest = PagerFixture;

QList<int> reported(const QSignalSpy &spy)
{
    QList<int> pages;
    for (const QList<QVariant> &arguments : spy)
        pages << arguments.at(0).toInt();
    return pages;
}

// Waits until no page animation runs and the pager rests on a whole page.
bool waitForRest(const QuranPageView &view)
{
    return QTest::qWaitFor([&view] { return view.scrollPosition() == double(view.currentPage()); }, 2000);
}

TEST_F(PagerPagingTest, StartsOnTheSettingsPageWithoutReportingIt)
{
    setting.page = 10;
    makeView();
    QSignalSpy spy(view.get(), &QuranPageView::pageChanged);
    EXPECT_FALSE(spy.wait(100));

    EXPECT_EQ(view->currentPage(), 10);
    const QImage image = grab();
    EXPECT_TRUE(near(image.pixelColor(kMarker), markerColour("hafs", 10)));
    // The neighbours are built and rendered ahead.
    ASSERT_NE(view->pageItem(9), nullptr);
    ASSERT_NE(view->pageItem(11), nullptr);
    EXPECT_TRUE(view->pageItem(9)->imageReady());
    EXPECT_TRUE(view->pageItem(11)->imageReady());
}

struct DragCase {
    const char *name;
    int startPage;
    QList<int> moves; // horizontal offsets from the press, in order
    QList<int> reports;
    int restingPage;
};

TEST_F(PagerPagingTest, DragsReportThePageNearestTheScrollPosition)
{
    const QList<DragCase> cases = {
        {"past halfway to the right brings the next page", 10, {60, 110}, {11}, 11},
        {"past halfway and back reports the neighbour, then the start", 10, {110, 40}, {11, 10}, 10},
        {"short of halfway falls back", 10, {90}, {}, 10},
        {"to the left brings the previous page", 10, {-110}, {9}, 9},
        {"nothing after the last page", 603, {150}, {}, 603},
        {"nothing before the first page", 0, {-150}, {}, 0},
    };
    for (const DragCase &c : cases) {
        SCOPED_TRACE(c.name);
        setting.page = c.startPage;
        makeView();
        QSignalSpy spy(view.get(), &QuranPageView::pageChanged);

        const QPointF start(100, 200);
        press(start);
        for (int offset : c.moves)
            moveTo(start + QPointF(offset, 0));
        // Reported while dragging, before the release settles the page.
        EXPECT_EQ(reported(spy), c.reports);
        release(start + QPointF(c.moves.last(), 0));
        ASSERT_TRUE(waitForRest(*view));

        EXPECT_EQ(view->currentPage(), c.restingPage);
        EXPECT_EQ(reported(spy), c.reports);
        ASSERT_TRUE(waitForImages());
        EXPECT_TRUE(near(grab().pixelColor(kMarker), markerColour("hafs", c.restingPage)));
    }
}

TEST_F(PagerPagingTest, AFastShortDragGoesOnToTheNextPage)
{
    setting.page = 10;
    makeView();
    QSignalSpy spy(view.get(), &QuranPageView::pageChanged);

    press({100, 200}, 1000);
    // 80 pixels in 32 ms by the events' times: far above the speed that goes on to the next
    // page, although short of halfway.
    for (int step = 1; step <= 4; ++step)
        moveTo({100.0 + 20 * step, 200}, 1000 + 8 * step);
    release({180, 200}, 1032);
    ASSERT_TRUE(waitForRest(*view));

    EXPECT_EQ(view->currentPage(), 11);
    EXPECT_EQ(reported(spy), QList<int> {11});
}

// The clock of the UI thread's animations, moved by hand: an animation sees the times the
// test sets, however late the machine runs the steps.
class ManualAnimationClock : public QAnimationDriver {
public:
    ManualAnimationClock() { install(); }
    ~ManualAnimationClock() override { uninstall(); }

    // Moves the clock on to `milliseconds` after it was made and steps the animations.
    void advanceTo(qint64 milliseconds)
    {
        _elapsed = milliseconds;
        advance();
    }
    qint64 elapsed() const override { return _elapsed; }

private:
    qint64 _elapsed = 0;
};

TEST_F(PagerPagingTest, AnimatedTurnReportsAtTheHalfwayPoint)
{
    setting.page = 10;
    makeView();
    ManualAnimationClock clock;
    qint64 now = 0;
    double scrollAtReport = -1;
    qint64 msAtReport = -1;
    QObject::connect(view.get(), &QuranPageView::pageChanged, [&](int) {
        scrollAtReport = view->scrollPosition();
        msAtReport = now;
    });
    QSignalSpy spy(view.get(), &QuranPageView::pageChanged);

    view->animateToNextPage();
    EXPECT_TRUE(spy.isEmpty());
    // The clock moves in steps of 10 ms; the turn starts moving at one of the first steps.
    qint64 movedAt = -1;
    while (view->scrollPosition() != 11.0 && now < 10000) {
        QApplication::processEvents(); // an animation starts at a turn of the event loop
        now += 10;
        clock.advanceTo(now);
        if (movedAt < 0 && view->scrollPosition() > 10.0)
            movedAt = now - 10;
    }
    EXPECT_EQ(reported(spy), QList<int> {11});
    // Reported on the way, once past the middle.
    EXPECT_GE(scrollAtReport, 10.5);
    EXPECT_LT(scrollAtReport, 11.0);
    // On the ease-in curve the middle of the way comes late: at about 207 of 300 ms.
    EXPECT_GE(msAtReport - movedAt, 180);
    EXPECT_LE(msAtReport - movedAt, 240);
    EXPECT_GE(now - movedAt, 290);
    EXPECT_EQ(view->currentPage(), 11);

    view->animateToPreviousPage();
    for (qint64 end = now + 1000; view->scrollPosition() != 10.0 && now < end;) {
        QApplication::processEvents();
        now += 10;
        clock.advanceTo(now);
    }
    EXPECT_EQ(reported(spy), (QList<int> {11, 10}));
}

TEST_F(PagerPagingTest, AnimatedTurnsStopAtTheEnds)
{
    for (auto [page, forward] : {std::pair {603, true}, std::pair {0, false}}) {
        setting.page = page;
        makeView();
        QSignalSpy spy(view.get(), &QuranPageView::pageChanged);
        if (forward)
            view->animateToNextPage();
        else
            view->animateToPreviousPage();
        EXPECT_FALSE(spy.wait(QuranPageView::kTurnMilliseconds + 100));
        EXPECT_EQ(view->scrollPosition(), double(page));
    }
}

TEST_F(PagerPagingTest, JumpReportsAtOnceAndNotForThePageShown)
{
    setting.page = 10;
    makeView();
    QSignalSpy spy(view.get(), &QuranPageView::pageChanged);

    view->jumpToPage(602);
    EXPECT_EQ(reported(spy), QList<int> {602}); // before jumpToPage returned
    view->jumpToPage(602);
    EXPECT_EQ(reported(spy), QList<int> {602});
    EXPECT_EQ(view->scrollPosition(), 602.0);
    ASSERT_TRUE(waitForImages());
    EXPECT_TRUE(near(grab().pixelColor(kMarker), markerColour("hafs", 602)));
    EXPECT_EQ(view->pageItem(10), nullptr); // pages far away are let go
}

TEST_F(PagerPagingTest, TapLongPressAndDragAreTold)
{
    QGuiApplication::styleHints()->setMousePressAndHoldInterval(150);
    setting.page = 10;
    makeView();
    QSignalSpy taps(view.get(), &QuranPageView::tapped);
    QSignalSpy longPresses(view.get(), &QuranPageView::longPressed);

    press({50, 100});
    release({51, 100});
    EXPECT_EQ(taps.size(), 1);

    press({50, 100});
    moveTo({90, 100});
    release({90, 100});
    ASSERT_TRUE(waitForRest(*view));
    EXPECT_EQ(taps.size(), 1);

    press({50, 100});
    ASSERT_TRUE(longPresses.wait(1000)); // recognised while still held
    release({50, 100});
    EXPECT_EQ(taps.size(), 1);
    ASSERT_EQ(longPresses.size(), 1);
    // Relative to the image, whose top lies at y 40.
    EXPECT_EQ(longPresses.at(0).at(0).toPointF(), QPointF(50, 100 - kImageTop));
}

TEST_F(PagerPagingTest, ATallPageScrollsVerticallyAShortOneIsCentred)
{
    setting.page = 10;
    makeView();
    EXPECT_EQ(view->pageItem(10)->imageRect(), QRect(0, kImageTop, kWidth, 320));

    view->resize(kWidth, 200);
    press({100, 150});
    moveTo({100, 120});
    moveTo({100, 100});
    release({100, 100});
    EXPECT_EQ(view->pageItem(10)->imageRect().top(), -50);
    EXPECT_EQ(view->currentPage(), 10);

    // Not beyond the end of the image.
    press({100, 190});
    moveTo({100, 20});
    moveTo({100, 0});
    release({100, 0});
    EXPECT_EQ(view->pageItem(10)->imageRect().top(), 200 - 320);
}

} // namespace
} // namespace lumara

namespace lumara {
namespace {

struct WheelStep {
    QPoint pixelDelta;
    QPoint angleDelta;
    Qt::ScrollPhase phase;
};

struct WheelCase {
    const char *name;
    QList<WheelStep> steps;
    int restingPage;
    int imageTop; // of the resting page, in a window shorter than the image
};

TEST_F(PagerPagingTest, WheelAndTrackpadTurnSidewaysAndScrollDown)
{
    const QList<WheelCase> cases = {
        {"each wheel notch sideways turns a page", {{{}, {240, 0}, Qt::NoScrollPhase}}, 12, 0},
        {"a trackpad swipe past halfway",
         {{{}, {}, Qt::ScrollBegin},
          {{70, 0}, {}, Qt::ScrollUpdate},
          {{50, 0}, {}, Qt::ScrollUpdate},
          {{}, {}, Qt::ScrollEnd}},
         11,
         0},
        {"a trackpad swipe's worth back, short of halfway",
         {{{}, {}, Qt::ScrollBegin}, {{-80, 0}, {}, Qt::ScrollUpdate}, {{}, {}, Qt::ScrollEnd}},
         9,
         0},
        {"a trackpad nudge less than a swipe",
         {{{}, {}, Qt::ScrollBegin}, {{-30, 0}, {}, Qt::ScrollUpdate}, {{}, {}, Qt::ScrollEnd}},
         10,
         0},
        {"a wheel notch down scrolls the page", {{{}, {0, -120}, Qt::NoScrollPhase}}, 10, -60},
        {"a trackpad scrolls down by pixels", {{{0, -25}, {0, -25}, Qt::ScrollUpdate}}, 10, -25},
    };
    QApplication::setWheelScrollLines(3);
    for (const WheelCase &c : cases) {
        SCOPED_TRACE(c.name);
        setting.page = 10;
        makeView();
        view->resize(kWidth, 200);
        for (const WheelStep &step : c.steps) {
            QWheelEvent event(QPointF(100, 100), view->mapToGlobal(QPointF(100, 100)), step.pixelDelta, step.angleDelta,
                              Qt::NoButton, Qt::NoModifier, step.phase, false);
            QApplication::sendEvent(view.get(), &event);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->scrollPosition() == c.restingPage; }, 3000))
            << view->scrollPosition();
        EXPECT_EQ(view->currentPage(), c.restingPage);
        EXPECT_EQ(view->pageItem(c.restingPage)->imageRect().top(), c.imageTop);
    }
}

} // namespace
} // namespace lumara

namespace lumara {
namespace {

TEST_F(PagerPagingTest, AFingerDragsThePageLikeTheMouse)
{
    static QPointingDevice *const touchscreen = QTest::createTouchDevice();
    setting.page = 10;
    makeView();
    QSignalSpy spy(view.get(), &QuranPageView::pageChanged);

    QTest::touchEvent(view.get(), touchscreen).press(0, QPoint(50, 200));
    QTest::touchEvent(view.get(), touchscreen).move(0, QPoint(100, 200));
    QTest::touchEvent(view.get(), touchscreen).move(0, QPoint(170, 200));
    QTest::touchEvent(view.get(), touchscreen).release(0, QPoint(170, 200));
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->scrollPosition() == 11.0; }, 2000));
    EXPECT_EQ(reported(spy), QList<int> {11});
}

} // namespace
} // namespace lumara

namespace lumara {
namespace {

TEST_F(PagerPagingTest, ThePageHeldByTheHandWinsOverATurnStartedMeanwhile)
{
    setting.page = 10;
    makeView();
    QSignalSpy spy(view.get(), &QuranPageView::pageChanged);

    press({100, 200});
    moveTo({130, 200});
    view->animateToNextPage(); // recitation reached the end of the page
    moveTo({140, 200});
    // The turn would have reported the next page within its time.
    EXPECT_FALSE(spy.wait(QuranPageView::kTurnMilliseconds + 100));
    EXPECT_DOUBLE_EQ(view->scrollPosition(), 10.2);
    release({140, 200});
    ASSERT_TRUE(waitForRest(*view));
    EXPECT_EQ(view->currentPage(), 10);
    EXPECT_TRUE(spy.isEmpty());
}

} // namespace
} // namespace lumara
