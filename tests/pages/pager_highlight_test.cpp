/*
 * Checks where the highlight appears by filling ReaderState by hand with four regions and moving
 * locationIndex. The overlays follow a change at the next turn of the event loop, so a test sets
 * the state, calls nextFrame() and then looks at an overlay's region or at pixels of a grabbed
 * image. The mark is blended over the page image, which is not rendered again for it.
 */
#include "pager_fixture.h"
#include "support/wait_for.h"

#include "reader/pages/highlight_overlay.h"
#include "reader/pages/page_image_renderer.h"
#include "reader/pages/page_item.h"

#include <QPainterPath>
#include <QTest>

namespace lumara {
namespace {

// Entry k of the current page covers image rows 100 + 20k .. 120 + 20k, columns 20 .. 180.
class PagerHighlightTest : public PagerFixture {
protected:
    // The entries and the page are set before makeView(), which starts the pager on setting.page.
    void SetUp() override
    {
        PagerFixture::SetUp();
        fillEntries();
        setting.page = 10;
        makeView();
    }

    void fillEntries()
    {
        // The three lists are parallel, one element per entry. Clearing them lets a test call this
        // again after it has cut them.
        state.locations.clear();
        state.chapters.clear();
        state.verses.clear();
        for (int entry = 0; entry < 4; ++entry) {
            QPainterPath path;
            // Rows 100 to 180 lie between the black bar (rows 20 to 60) and the marker (280 to
            // 300), so the samples fall on plain paper.
            path.addRect(QRectF(20, 100 + 20 * entry, 160, 20));
            state.locations.append(Region(path));
            state.chapters.append(2);
            state.verses.append(entry + 1);
        }
    }

    // A point of the view inside entry k.
    static QPoint inEntry(int entry) { return {100, kImageTop + 110 + 20 * entry}; }

    // The colour of white page under the highlight, by day or at night.
    static QColor highlighted(bool nightMode)
    {
        const QColor paper = nightMode ? QColor(Qt::black) : QColor(Qt::white);
        const QColor mark = HighlightPainter::highlightColour(nightMode);
        const double alpha = mark.alphaF();
        // Blends one channel of the mark over the paper; at night the paper is 0, which leaves the
        // mark's value times alpha.
        const auto blend = [alpha](int source, int target) {
            return qRound(source * alpha + target * (1 - alpha));
        };
        return QColor(blend(mark.red(), paper.red()), blend(mark.green(), paper.green()),
                      blend(mark.blue(), paper.blue()));
    }

    // The overlays rebuild at the next turn of the event loop: runs that turn.
    static void nextFrame() { testing::runQueued(); }
};

TEST_F(PagerHighlightTest, MarksTheEntryOfTheCurrentPageByDayAndAtNight)
{
    for (bool nightMode : {false, true}) {
        SCOPED_TRACE(nightMode ? "night" : "day");
        setting.nightMode = nightMode;
        view->rebuild();
        // In the second round the index is already 3, so the night colours have to come from the
        // rebuild.
        state.locationIndex = 3;
        ASSERT_TRUE(waitForImages());
        nextFrame();

        EXPECT_EQ(view->pageItem(10)->overlay()->currentPainter().nightMode(), nightMode);
        const QImage image = grab();
        const QColor paper = nightMode ? QColor(Qt::black) : QColor(Qt::white);
        EXPECT_TRUE(near(image.pixelColor(inEntry(3)), highlighted(nightMode)));
        EXPECT_TRUE(near(image.pixelColor(inEntry(2)), paper));
        EXPECT_TRUE(near(image.pixelColor(10, inEntry(3).y()), paper)); // beside the region
    }
}

TEST_F(PagerHighlightTest, MarksNothingWithoutAnEntryOfTheCurrentPage)
{
    struct Case {
        const char *name;
        int locationIndex;
        int entries; // entries of the page, from the first
    };
    const QList<Case> cases = {
        {"no entry highlighted", -1, 4},
        {"entries still being read", 2, 0},
        {"index of a longer previous page", 5, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fillEntries();
        // Entry 0 is marked first, so each case has to take an existing mark away.
        state.locationIndex = 0;
        nextFrame();
        // Index 2 of no regions and index 5 of four are both out of range and must mark nothing.
        state.locations = state.locations.mid(0, c.entries);
        state.locationIndex = c.locationIndex;
        nextFrame();
        EXPECT_TRUE(view->pageItem(10)->overlay()->currentPainter().region().isEmpty());
        const QImage image = grab();
        for (int entry = 0; entry < 4; ++entry)
            EXPECT_TRUE(near(image.pixelColor(inEntry(entry)), Qt::white)) << entry;
    }
}

TEST_F(PagerHighlightTest, TheNeighboursStayUnmarked)
{
    state.locationIndex = 1;
    nextFrame();
    for (int page : {9, 11}) {
        PageItem *item = view->pageItem(page);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->overlay()->currentPainter().region().isEmpty()) << page;
        // The item is grabbed by itself because a neighbour lies outside what the view shows.
        const QImage image = item->grab().toImage();
        EXPECT_TRUE(near(image.pixelColor(inEntry(1)), Qt::white)) << page;
    }
    // Proves that a mark was made at all, without which the unmarked neighbours would show
    // nothing.
    EXPECT_FALSE(view->pageItem(10)->overlay()->currentPainter().region().isEmpty());
}

TEST_F(PagerHighlightTest, AMovingHighlightNeverRendersThePageAgain)
{
    const int renders = view->renderer().renderedCount();
    for (int entry : {0, 1, 2, 3, -1, 2}) {
        state.locationIndex = entry;
        nextFrame();
        if (entry >= 0) {
            EXPECT_TRUE(near(grab().pixelColor(inEntry(entry)), highlighted(false))) << entry;
        }
    }
    EXPECT_EQ(view->renderer().renderedCount(), renders);
    EXPECT_EQ(view->renderer().pendingCount(), 0);
}

// The jump leaves locationIndex at 2, and the mark goes to the item of the current page: page 10
// loses it and page 11 shows it, from the regions still in state.
TEST_F(PagerHighlightTest, TheMarkStaysWithThePageItWasSetFor)
{
    state.locationIndex = 2;
    nextFrame();
    // The page changes; until the new page's entries are aligned nothing moves the index.
    view->jumpToPage(11);
    setting.page = 11;
    nextFrame();
    EXPECT_TRUE(view->pageItem(10)->overlay()->currentPainter().region().isEmpty());
    EXPECT_FALSE(view->pageItem(11)->overlay()->currentPainter().region().isEmpty());
}

} // namespace
} // namespace lumara
