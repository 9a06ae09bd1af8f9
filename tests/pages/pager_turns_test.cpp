#include "pager_fixture.h"

#include "reader/pages/page_item.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QSignalSpy>
#include <QWheelEvent>

namespace lumara {
namespace {

// Runs every animation on a clock the test moves forward, so turns are timed exactly.
class SteppedAnimationClock : public QAnimationDriver {
public:
    SteppedAnimationClock() { install(); }
    ~SteppedAnimationClock() override { uninstall(); }

    // Time since the clock last started: animations count from there.
    qint64 elapsed() const override { return _elapsed - _startedAt; }
    qint64 now() const { return _elapsed; }
    // Moves the clock on by milliseconds, a frame of 16 ms at a time.
    void pass(int milliseconds)
    {
        QCoreApplication::processEvents(); // started animations join the clock
        for (int passed = 0; passed < milliseconds;) {
            const int step = std::min(16, milliseconds - passed);
            _elapsed += step;
            passed += step;
            advance();
            QCoreApplication::processEvents();
        }
    }

protected:
    void start() override
    {
        _startedAt = _elapsed;
        QAnimationDriver::start();
    }

private:
    qint64 _elapsed = 0;
    qint64 _startedAt = 0;
};

struct PagerMode {
    const char *name;
    ViewFit fit;
    QSize window;
    int pagesPerTurn;
};

// Fit width, whole pages (one, in a tall window) and a spread (two, in a wide one).
const QList<PagerMode> kModes = {
    {"fit width", ViewFit::width, {200, 400}, 1},
    {"fit page", ViewFit::page, {200, 400}, 1},
    {"spread", ViewFit::page, {1600, 800}, 2},
};

class PagerTurnsTest : public PagerFixture {
protected:
    void makeView(const PagerMode &mode, int page)
    {
        setting.page = page;
        setting.viewFit = mode.fit;
        view = std::make_unique<QuranPageView>(setting, state, dir.path());
        view->resize(mode.window);
        view->show();
        QCoreApplication::processEvents();
        ASSERT_EQ(view->arrangement().spread, mode.pagesPerTurn == 2) << mode.name;
    }

    // Lets the turns under way end.
    void settle() { clock.pass(3000); }

    void wheel(QPoint angleDelta, QPoint pixelDelta = {}, Qt::ScrollPhase phase = Qt::NoScrollPhase)
    {
        const QPointF at(view->width() / 2.0, view->height() / 2.0);
        QWheelEvent event(at, view->mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton, Qt::NoModifier, phase,
                          false);
        QApplication::sendEvent(view.get(), &event);
    }

    SteppedAnimationClock clock;
};

TEST_F(PagerTurnsTest, FiveQuickPressesTurnFivePagesOrSpreadsAndAJumpEndsThem)
{
    for (const PagerMode &mode : kModes) {
        SCOPED_TRACE(mode.name);
        makeView(mode, 0);
        for (int press = 0; press < 5; ++press) {
            view->turnForward();
            clock.pass(60);
        }
        settle();
        EXPECT_EQ(view->scrollPosition(), 5.0);
        EXPECT_EQ(view->currentPage(), 5 * mode.pagesPerTurn);

        // Back again, 150 ms apart: every press counts the other way too.
        for (int press = 0; press < 5; ++press) {
            view->turnBack();
            clock.pass(150);
        }
        settle();
        EXPECT_EQ(view->scrollPosition(), 0.0);

        // Presses queued, then a jump: the pager stays where it jumped to.
        for (int press = 0; press < 4; ++press) {
            view->turnForward();
            clock.pass(40);
        }
        view->jumpToPage(602);
        settle();
        EXPECT_EQ(view->currentPage(), 602);
        view.reset();
    }
}

TEST_F(PagerTurnsTest, AHeldKeyTurnsAtASteadyPace)
{
    makeView(kModes[0], 0);
    QList<qint64> turnedAt; // when each new page was reported
    QObject::connect(view.get(), &QuranPageView::pageChanged, view.get(), [&] { turnedAt.append(clock.now()); });
    // The first press, then the keyboard's repetitions every 33 ms after half a second, for
    // two seconds in all.
    view->turnForward();
    clock.pass(500);
    for (int repeat = 0; repeat < 45; ++repeat) {
        view->turnForward();
        clock.pass(33);
    }
    const int heldUntil = view->currentPage();
    settle();
    // About one page every kHeldKeyTurnMilliseconds once repeating, and none queued beyond
    // the key's release.
    EXPECT_GE(heldUntil, 8);
    EXPECT_LE(heldUntil, 12);
    EXPECT_LE(view->currentPage(), heldUntil + 2);
    ASSERT_GE(turnedAt.size(), 6);
    for (qsizetype i = 3; i + 1 < turnedAt.size(); ++i) {
        const qint64 gap = turnedAt.at(i + 1) - turnedAt.at(i);
        EXPECT_GE(gap, QuranPageView::kHeldKeyTurnMilliseconds - 20) << i;
        EXPECT_LE(gap, QuranPageView::kHeldKeyTurnMilliseconds + 20) << i;
    }
}

TEST_F(PagerTurnsTest, AWheelNotchOrASwipeTurnsWholePagesAndSpreads)
{
    for (const PagerMode &mode : {kModes[1], kModes[2]}) {
        SCOPED_TRACE(mode.name);
        makeView(mode, 4);
        const double start = view->scrollPosition();
        wheel({0, -120}); // a notch down: on
        settle();
        EXPECT_EQ(view->scrollPosition(), start + 1);
        wheel({0, 120}); // and up: back
        settle();
        EXPECT_EQ(view->scrollPosition(), start);
        wheel({0, -60}); // half a notch: nothing yet
        settle();
        EXPECT_EQ(view->scrollPosition(), start);
        wheel({0, -60}); // the other half
        settle();
        EXPECT_EQ(view->scrollPosition(), start + 1);
        // A trackpad swipe's worth of pixels down, in one gesture.
        wheel({}, {}, Qt::ScrollBegin);
        wheel({0, -20}, {0, -35}, Qt::ScrollUpdate);
        wheel({0, -20}, {0, -35}, Qt::ScrollUpdate);
        wheel({}, {}, Qt::ScrollEnd);
        settle();
        EXPECT_EQ(view->scrollPosition(), start + 2);
        view.reset();
    }
}

TEST_F(PagerTurnsTest, SidewaysWheelNotchesTurnInEveryMode)
{
    for (const PagerMode &mode : kModes) {
        SCOPED_TRACE(mode.name);
        makeView(mode, 4);
        const double start = view->scrollPosition();
        wheel({120, 0});
        settle();
        EXPECT_EQ(view->scrollPosition(), start + 1);
        wheel({-120, 0});
        settle();
        EXPECT_EQ(view->scrollPosition(), start);
        view.reset();
    }
}

TEST_F(PagerTurnsTest, FitWidthScrollsAndTurnsOnlyWhenPushedOnPastTheEdge)
{
    // The page image is 320 tall in a pager 200 tall: 120 pixels to scroll, 60 a notch.
    QApplication::setWheelScrollLines(3);
    makeView({"short fit width", ViewFit::width, {200, 200}, 1}, 10);
    ASSERT_TRUE(waitForImages());
    wheel({0, -120});
    wheel({0, -120});
    settle();
    EXPECT_EQ(view->currentPage(), 10);
    EXPECT_EQ(view->pageItem(10)->scrollY(), 120.0); // at the bottom edge
    wheel({0, -120});                                // one notch on: not yet
    settle();
    EXPECT_EQ(view->currentPage(), 10);
    wheel({0, -120}); // two: the next page, from its top
    settle();
    EXPECT_EQ(view->currentPage(), 11);
    EXPECT_EQ(view->pageItem(11)->scrollY(), 0.0);

    // Up past the top edge: the page before, shown from its bottom.
    wheel({0, 120});
    wheel({0, 120});
    settle();
    EXPECT_EQ(view->currentPage(), 10);
    EXPECT_EQ(view->pageItem(10)->scrollY(), 120.0);
}

} // namespace
} // namespace lumara
