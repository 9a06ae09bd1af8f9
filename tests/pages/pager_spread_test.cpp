/*
 * Checks how pages share a window, one at a time or two side by side, and how the pager moves,
 * zooms and follows a recited verse over them. The arrangement is first tested alone as plain
 * arithmetic on window sizes, then through a live pager. The pager tests write the page, the fit
 * and the marked verse into the fixture's setting and state, which the pager is built on, and then
 * drive it by calls, mouse events or changes to that state. Pixels are read only after the images
 * have come. Scroll positions count slots, which are pages in a single arrangement and pairs in a
 * spread.
 */
#include "pager_fixture.h"
#include "support/wait_for.h"

#include "reader/pages/highlight_overlay.h"
#include "reader/pages/page_arrangement.h"
#include "reader/pages/page_item.h"
#include "reader/state/mushaf_tables.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <functional>

namespace lumara {
namespace {

// The first six values after the name go into arrange(), the last two are what must come out.
struct ArrangementCase {
    const char *name;
    QSizeF window;
    ViewFit fit;
    // The zoom asked for, which arrange() holds between 1 and 3: 5.0 on a fitted width of 500
    // gives 1500, and 0.5 leaves it at 500.
    double zoom;
    // Covered heights come off the window before a whole page is fitted: 1080 - 56 - 56 leaves
    // 968, and 968 / 1.6 is a page width of 605.
    int coveredTop;
    int coveredBottom;
    // Decided by the fitted size, not the zoomed one: at zoom 2 two pages of 1000 no longer fit a
    // window 1000 wide, yet the spread stays.
    bool spread;
    int pageWidth;
};

TEST(PageArrangementTest, FitsPagesToTheWidthOrWholeAndSpreadsThemInWideWindows)
{
    // Pages 1.6 times as tall as wide.
    const QList<ArrangementCase> cases = {
        {"fit width, tall window", {600, 1000}, ViewFit::width, 1.0, 0, 0, false, 600},
        {"fit width, wide window: still one page", {1000, 600}, ViewFit::width, 1.0, 0, 0, false, 1000},
        {"fit page, tall window, width decides", {600, 1000}, ViewFit::page, 1.0, 0, 0, false, 600},
        {"fit page, narrow height decides", {600, 800}, ViewFit::page, 1.0, 0, 0, false, 500},
        {"fit page, wide window: a spread", {1000, 800}, ViewFit::page, 1.0, 0, 0, true, 500},
        {"fit page, wide but pages too narrow for two: one page", {1000, 600}, ViewFit::page, 1.0, 0, 0, false, 375},
        {"fit page, pages just wide enough for two", {900, 720}, ViewFit::page, 1.0, 0, 0, true, 450},
        {"fit page, a small landscape window: one page", {1024, 700}, ViewFit::page, 1.0, 0, 0, false, 437},
        {"fit page, very wide: height decides", {3000, 800}, ViewFit::page, 1.0, 0, 0, true, 500},
        {"fit page, square: one page", {800, 800}, ViewFit::page, 1.0, 0, 0, false, 500},
        {"fit page between bars", {1920, 1080}, ViewFit::page, 1.0, 56, 56, true, 605},
        {"zoomed twice", {1000, 800}, ViewFit::page, 2.0, 0, 0, true, 1000},
        {"zoom beyond three times is three times", {1000, 800}, ViewFit::page, 5.0, 0, 0, true, 1500},
        {"zoom below the fit is the fit", {1000, 800}, ViewFit::page, 0.5, 0, 0, true, 500},
        {"fit width zoomed", {600, 1000}, ViewFit::width, 1.5, 0, 0, false, 900},
    };
    for (const ArrangementCase &c : cases) {
        // Widths are whole pixels, rounded down: a window 700 tall gives 700 / 1.6 = 437.5 and the
        // case expects 437. That case also shows that room for two pages is not enough for a
        // spread, since 2 x 437 would fit into 1024.
        const PageArrangement a = PageArrangement::arrange(c.window, c.fit, 1.6, c.zoom, c.coveredTop, c.coveredBottom);
        EXPECT_EQ(a.spread, c.spread) << c.name;
        EXPECT_EQ(a.pageWidth, c.pageWidth) << c.name;
    }
}

// Pages are counted from 0 and two share a slot, so the slot is half the page number rounded down:
// page 11 lies in slot 5 with page 10, and 604 pages make 302 slots.
TEST(PageArrangementTest, PairsOddPageNumbersOnTheRightFromTheFirstSpreadToTheLast)
{
    const PageArrangement spread = PageArrangement::arrange({1000, 800}, ViewFit::page, 1.6, 1.0, 0, 0);
    const struct {
        int page;
        int slot;
        int right;
        int left;
    } cases[] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 1, 2, 3}, {11, 5, 10, 11}, {602, 301, 602, 603}, {603, 301, 602, 603}};
    EXPECT_EQ(spread.slotCount(), 302);
    for (const auto &c : cases) {
        EXPECT_EQ(spread.slotOf(c.page), c.slot) << c.page;
        EXPECT_EQ(spread.firstPageOf(c.slot), c.right) << c.page;
        EXPECT_EQ(spread.lastPageOf(c.slot), c.left) << c.page;
        // Page numbers 1|2, 3|4, ...: the odd number (even index) is the right-hand page.
        EXPECT_GT(spread.pageRect(c.right, c.slot, 0).x(), spread.pageRect(c.left, c.slot, 0).x()) << c.page;
    }
    // A window taller than wide holds one page to a slot, so slot and page are the same number.
    const PageArrangement single = PageArrangement::arrange({600, 1000}, ViewFit::page, 1.6, 1.0, 0, 0);
    EXPECT_EQ(single.slotCount(), kPageCount);
    EXPECT_EQ(single.slotOf(11), 11);
    EXPECT_EQ(single.lastPageOf(11), 11);
}

// The pager fitting whole pages into a window wider than tall: 1600 x 800, pages 500 x 800 side
// by side, the spread from x 300 to 1300.
class PagerSpreadTest : public PagerFixture {
protected:
    // At this size the height decides: 800 / 1.6 is 500 a page, and the 600 pixels left over are
    // split into 300 on each side.
    static constexpr int kWideWidth = 1600;
    static constexpr int kWideHeight = 800;

    // Builds a new pager at the given page. The setting is filled in before the pager is
    // constructed, so that it opens on that page as a spread and reports no change for it.
    void makeSpread(int page)
    {
        setting.page = page;
        setting.viewFit = ViewFit::page;
        view = std::make_unique<QuranPageView>(setting, state, dir.path());
        view->resize(kWideWidth, kWideHeight);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        ASSERT_TRUE(waitForImages());
    }

    // A whole scroll position means no turn is part way. It also holds before a turn has begun to
    // move, so a caller that expects movement must wait for the target position as well.
    bool waitForRest() const
    {
        return QTest::qWaitFor([this] { return view->scrollPosition() == std::round(view->scrollPosition()); }, 3000);
    }
};

// A turn from one page, with the page and the slot it must end on. The slot alone would not do:
// pages 10 and 11 both rest at 5.
struct TurnCase {
    const char *name;
    int startPage;
    std::function<void(QuranPageView &)> turn;
    int expectedPage;
    double expectedScroll;
};

// Stepping to the next or previous page goes one page at a time and moves the view only when it
// leaves the spread. Turning forward or back goes a whole spread and lands on its right page:
// forward from 10 or 11 gives 12, back from 11 gives 8.
TEST_F(PagerSpreadTest, TurnsLandOnThePagesOfAPrintedMushaf)
{
    const auto next = [](QuranPageView &v) {
        v.animateToNextPage();
    };
    const auto previous = [](QuranPageView &v) {
        v.animateToPreviousPage();
    };
    const auto forward = [](QuranPageView &v) {
        v.turnForward();
    };
    const auto back = [](QuranPageView &v) {
        v.turnBack();
    };
    const QList<TurnCase> cases = {
        {"next from the right page: the left one, not moving", 10, next, 11, 5},
        {"next from the left page: the next spread's right page", 11, next, 12, 6},
        {"previous from the left page: the right one, not moving", 11, previous, 10, 5},
        {"previous from the right page: the earlier spread's left page", 12, previous, 11, 5},
        {"turning forward from the left page: the next right page", 11, forward, 12, 6},
        {"turning forward from the right page: the next right page", 10, forward, 12, 6},
        {"turning back from the left page: the earlier right page", 11, back, 8, 4},
        {"first spread: nothing before page 1", 0, previous, 0, 0},
        {"first spread: page 2 faces page 1", 0, next, 1, 0},
        {"last spread: page 604 faces page 603", 602, next, 603, 301},
        {"last spread: nothing after page 604", 603, next, 603, 301},
        {"last spread: no turn forward", 603, forward, 603, 301},
    };
    for (const TurnCase &c : cases) {
        makeSpread(c.startPage);
        ASSERT_EQ(view->currentPage(), c.startPage) << c.name;
        c.turn(*view);
        ASSERT_TRUE(waitForRest()) << c.name;
        // waitForRest may have returned before the turn set off, so this wait is the one that
        // proves the arrival.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->scrollPosition() == c.expectedScroll; }, 2000)) << c.name;
        EXPECT_EQ(view->currentPage(), c.expectedPage) << c.name;
        // Each case gets its own pager, and this one is gone before the next start page is written
        // to the setting.
        view.reset();
    }
}

TEST_F(PagerSpreadTest, ShowsBothPagesOddNumberOnTheRightAndReportsTheLeftOneWithoutMoving)
{
    makeSpread(10);
    EXPECT_TRUE(view->arrangement().spread);
    EXPECT_EQ(view->pageWidth(), 500.0);
    EXPECT_EQ(view->pageItem(10)->geometry(), QRect(800, 0, 500, kWideHeight));
    EXPECT_EQ(view->pageItem(11)->geometry(), QRect(300, 0, 500, kWideHeight));
    // The marker band lies at y 700 .. 750 of the 800 pixel tall images.
    const QImage shown = grab();
    // Sampled in the middle of each page and of the band: 800 + 250 on the right page, 300 + 250
    // on the left one.
    EXPECT_TRUE(near(shown.pixelColor(1050, 725), markerColour("hafs", 10)));
    EXPECT_TRUE(near(shown.pixelColor(550, 725), markerColour("hafs", 11)));

    QSignalSpy reports(view.get(), &QuranPageView::pageChanged);
    view->animateToNextPage();
    // Read without any wait: the neighbour is already on screen, so the page changes within the
    // call and no animation runs.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.at(0).at(0).toInt(), 11);
    EXPECT_EQ(view->scrollPosition(), 5.0);
    EXPECT_EQ(view->pageItem(11)->geometry().x(), 300);
}

// Pages run from right to left, so dragging to the right brings the higher numbers. The pull is
// 1680 - 800 = 880 pixels, more than half of the 1600 wide window, and it ends on page 12 although
// it began on the left page of its spread.
TEST_F(PagerSpreadTest, ADragReachesTheNextSpreadOnItsRightPage)
{
    makeSpread(11);
    press({800, 400});
    moveTo({1000, 400});
    moveTo({1680, 400}); // past the halfway point
    release({1680, 400});
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->scrollPosition() == 6.0; }, 3000));
    EXPECT_EQ(view->currentPage(), 12);
    EXPECT_EQ(setting.page, 11); // no handler: the pager only reports
}

// The current page must survive the renumbering of scroll positions: page 11 is position 11 among
// single pages and 5 among spreads.
TEST_F(PagerSpreadTest, ChangingBetweenOnePageAndASpreadKeepsTheCurrentPage)
{
    setting.page = 11;
    makeView(); // 200 x 400, fit width
    QSignalSpy reports(view.get(), &QuranPageView::pageChanged);
    view->setViewFit(ViewFit::page);
    // Whole pages in 200 x 400: the height would allow 400 / 1.6 = 250, so the width of 200
    // decides and there is no room for a second page.
    EXPECT_FALSE(view->arrangement().spread);
    view->resize(kWideWidth, kWideHeight);
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->arrangement().spread; }, 2000));
    EXPECT_EQ(view->scrollPosition(), 5.0);
    EXPECT_EQ(view->currentPage(), 11);
    view->setViewFit(ViewFit::width);
    // Read at once, since setViewFit lays the pages out before it returns.
    EXPECT_EQ(view->scrollPosition(), 11.0);
    EXPECT_EQ(view->currentPage(), 11);
    // Only the position was renumbered, so whoever follows the page hears nothing.
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(PagerSpreadTest, TheHighlightShowsOnTheCurrentPageOnly)
{
    QPainterPath path;
    path.addRect(QRectF(20, 100, 160, 20));
    // The three lists run side by side, one entry a verse, and locationIndex picks the entry. The
    // index is therefore set once the lists are filled, and all of it before the pager exists,
    // which has to pick up a highlight already there.
    state.locations = {Region(path)};
    state.chapters = {2};
    state.verses = {1};
    state.locationIndex = 0;
    makeSpread(11);
    setting.page = 11;
    EXPECT_TRUE(view->pageItem(10)->overlay()->currentPainter().region().isEmpty());
    EXPECT_FALSE(view->pageItem(11)->overlay()->currentPainter().region().isEmpty());
    // The layer covers the left page's image exactly: regions are in its coordinates.
    EXPECT_EQ(view->pageItem(11)->overlay()->geometry(), QRect(0, 0, 500, 800));
}

TEST_F(PagerSpreadTest, ALongPressOnTheOtherPageNamesThatPage)
{
    // Shortens the hold that counts as a long press, to fit well inside the waits of a second
    // below. The value belongs to the application, not to this pager.
    QGuiApplication::styleHints()->setMousePressAndHoldInterval(150);
    makeSpread(10);
    QSignalSpy onCurrent(view.get(), &QuranPageView::longPressed);
    QSignalSpy onOther(view.get(), &QuranPageView::otherPageLongPressed);
    press({400, 200}); // the left page, x 300 .. 800
    ASSERT_TRUE(onOther.wait(1000));
    release({400, 200});
    EXPECT_EQ(onOther.at(0).at(0).toInt(), 11);
    // The point is given within the page pressed: the left page starts at x 300, so 400 becomes
    // 100.
    EXPECT_EQ(onOther.at(0).at(1).toPointF(), QPointF(100, 200));
    EXPECT_TRUE(onCurrent.isEmpty());

    // Now the left page is current, so a press on the right one, x 800 to 1300, has to come as the
    // other page's.
    view->makeCurrent(11);
    press({1000, 200}); // now the right page is the other one
    ASSERT_TRUE(onOther.wait(1000));
    release({1000, 200});
    // The spy still holds the first report, so the second press is entry 1.
    EXPECT_EQ(onOther.at(1).at(0).toInt(), 10);
}

struct ZoomCase {
    const char *name;
    double asked;
    double expectedZoom;
    int expectedPageWidth;
};

TEST_F(PagerSpreadTest, ZoomStaysBetweenTheFitAndThreeTimesIt)
{
    makeSpread(10);
    const QList<ZoomCase> cases = {
        {"twice", 2.0, 2.0, 1000},
        {"three times", 3.0, 3.0, 1500},
        {"beyond three times", 4.5, 3.0, 1500},
        {"below the fit", 0.4, 1.0, 500},
    };
    // Each zoom is measured from the fit, not from the zoom before it. The last case leaves the
    // zoom at 1, which the wheel check after the loop starts from.
    for (const ZoomCase &c : cases) {
        view->setZoom(c.asked);
        EXPECT_EQ(view->zoom(), c.expectedZoom) << c.name;
        EXPECT_EQ(view->pageWidth(), c.expectedPageWidth) << c.name;
    }
    // Ctrl and the wheel: a notch is one step of 1.25.
    QWheelEvent wheel(QPointF(800, 400), view->mapToGlobal(QPointF(800, 400)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.get(), &wheel);
    EXPECT_DOUBLE_EQ(view->zoom(), QuranPageView::kZoomStep);
}

TEST_F(PagerSpreadTest, AZoomedSpreadMovesSidewaysAndDownInsteadOfTurning)
{
    makeSpread(10);
    view->setZoom(2.0); // pages 1000 x 1600, the spread 2000 wide in a 1600 window
    ASSERT_TRUE(waitForImages());
    // The spread is 400 pixels wider than the window and is centred, so it can move 200 either
    // way. The drag of 400 that follows is cut to that.
    EXPECT_EQ(view->arrangement().panLimit(), 200.0);
    press({800, 400});
    moveTo({900, 400});
    moveTo({1200, 400});
    release({1200, 400});
    EXPECT_EQ(view->scrollPosition(), 5.0);
    EXPECT_EQ(view->pan(), 200.0); // as far as the pages go
    EXPECT_EQ(view->currentPage(), 10);

    // The zoom kept the middle of the view in place: the pages are scrolled down already.
    const double before = view->pageItem(10)->scrollY();
    // Pages 1600 tall in a view of 800 have 800 to scroll, so from the middle a drag of 200
    // upwards is taken in full.
    press({800, 600});
    moveTo({800, 500});
    moveTo({800, 400});
    release({800, 400});
    EXPECT_EQ(view->pageItem(10)->scrollY(), before + 200);
    EXPECT_EQ(view->pageItem(11)->scrollY(), before + 200); // both pages of the spread together
}

// Following the recited verse on a page zoomed to 400 x 640 in the 200 x 400 pager, whose top
// and bottom 56 pixels are covered by bars. Entry k covers rows 80 + 100k .. 120 + 100k of the
// image and its middle columns, which the pager shows.
class VerseFollowTest : public PagerFixture {
protected:
    void SetUp() override
    {
        PagerFixture::SetUp();
        // Six verses, the last on rows 580 to 620, still inside the image of 640.
        for (int entry = 0; entry < 6; ++entry) {
            QPainterPath path;
            path.addRect(QRectF(120, 80 + 100 * entry, 160, 40));
            state.locations.append(Region(path));
            state.chapters.append(2);
            state.verses.append(entry + 1);
        }
        setting.page = 10;
        makeView();
        view->setCoveredMargins(56, 56);
        view->setZoom(2.0);
        ASSERT_TRUE(waitForImages());
        // The zoom kept the middle of the page in view, so the page is taken back to its top. Then
        // entries 0 to 2 are in view and 3 to 5 are not. Unlike a drag by hand, this call does not
        // hold back the following.
        view->scrollShownPagesTo(0);
        state.isPlaying = true;
    }

    PageItem &page() const { return *view->pageItem(10); }

    // Where entry k lies in the pager, top and bottom.
    std::pair<double, double> shown(int entry) const
    {
        const double top = page().imageRect().top() + 80 + 100 * entry;
        return {top, top + 40};
    }

    // Counts only what the bars leave free, rows 56 to 344. Entry 4, on rows 480 to 520, is in
    // view once the page is scrolled by at least 520 - 344 = 176.
    bool inView(int entry) const
    {
        const auto [top, bottom] = shown(entry);
        return top >= 56 && bottom <= kHeight - 56;
    }

    // The follower starts scrolling within the assignment to the state, so waiting for it to stop
    // cannot succeed before it has started.
    bool waitForFollow() const
    {
        return QTest::qWaitFor([this] { return !view->verseFollower().scrolling(); }, 2000);
    }
};

TEST_F(VerseFollowTest, ScrollsTheRecitedVerseIntoTheUncoveredPart)
{
    state.locationIndex = 1; // rows 180 .. 220: in view
    EXPECT_FALSE(view->verseFollower().scrolling());
    EXPECT_EQ(page().scrollY(), 0.0);

    state.locationIndex = 4; // rows 480 .. 520: below the window
    EXPECT_TRUE(view->verseFollower().scrolling());
    ASSERT_TRUE(waitForFollow());
    EXPECT_TRUE(inView(4)) << shown(4).first;

    // Bringing entry 4 up took a scroll of at least 176, which leaves the top of entry 0 at -96 or
    // higher up.
    state.locationIndex = 0; // rows 80 .. 120: now above
    ASSERT_TRUE(waitForFollow());
    EXPECT_TRUE(inView(0)) << shown(0).first;
}

// Play pressed with the first verse out of view: the player's reports mark the verse first and
// then say it plays (PlayerEvents::playingReported), and the verse is scrolled into view.
TEST_F(VerseFollowTest, PlaybackStartingOnAVerseOutOfViewScrollsToIt)
{
    // SetUp leaves the state playing. It is stopped first, so that marking the verse alone moves
    // nothing.
    state.isPlaying = false;
    state.locationIndex = 4; // rows 480 .. 520: below the window
    EXPECT_FALSE(view->verseFollower().scrolling());

    state.isPlaying = true;
    EXPECT_TRUE(view->verseFollower().scrolling());
    ASSERT_TRUE(waitForFollow());
    EXPECT_TRUE(inView(4)) << shown(4).first;
}

TEST_F(VerseFollowTest, LeavesThePageAloneWhenPausedOrJustScrolledByHand)
{
    state.isPlaying = false;
    state.locationIndex = 4;
    EXPECT_FALSE(view->verseFollower().scrolling());
    EXPECT_EQ(page().scrollY(), 0.0);

    // Entry 4 is still marked and out of view, so playing sets off a scroll to it. The drag that
    // follows has to take the page over from that scroll.
    state.isPlaying = true;
    press({100, 300});
    moveTo({100, 280});
    moveTo({100, 270});
    release({100, 270});
    const double byHand = page().scrollY();
    ASSERT_GT(byHand, 0.0);
    state.locationIndex = 5;
    // The follower still knows which verse it should show. It only leaves the page where the hand
    // put it.
    EXPECT_TRUE(view->verseFollower().target().has_value());
    EXPECT_FALSE(view->verseFollower().scrolling());
    EXPECT_EQ(page().scrollY(), byHand);
}

} // namespace
} // namespace lumara
