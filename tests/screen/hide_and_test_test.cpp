// Hide and test on the reader screen, on the tiny book's page 6 (its index has 2:1 with two
// words across the page's top band and 2:2 with one word below): H covers the words in the
// screen's background colour, by day and at night; a click, N, Shift+N and Backspace reveal
// and hide them back; the recitation reveals each verse it reaches unless told not to.
#include "screen_rig.h"

#include "reader/pages/page_item.h"
#include "reader/pages/word_mask_layer.h"
#include "reader/screen/hide_and_test.h"
#include "reader/screen/screen_colors.h"

#include <QTest>
#include <gtest/gtest.h>

namespace lumara {
namespace {

// Where the words stand on the page image, 400 pixels wide (the index's boxes scaled by 0.4),
// and the page's ink: its frame, 4 pixels wide around it, crosses the first verse's words.
const QPoint kFirstWord(300, 16);  // 2:1, word 1
const QPoint kSecondWord(100, 16); // 2:1, word 2
const QPoint kThirdWord(300, 30);  // 2:2
const QPoint kInkOfFirstWord(300, 10);
const QPoint kInkOfNoWord(10, 300);

class HideAndTestTest : public ::testing::Test {
protected:
    HideAndTestTest() { rig.waitForPageImage(); }

    HideAndTest &hiding() const { return rig.app->hideAndTest(); }
    WordMaskLayer *layer() const { return rig.pager().pageItem(5)->maskLayer(); }
    QPoint onScreen(QPoint inImage) const { return layer()->mapTo(rig.app.get(), inImage); }
    QColor shownAt(QPoint inImage) const
    {
        ScreenRig::settle();
        return rig.grab().pixelColor(onScreen(inImage));
    }
    void click(QPoint inImage) const
    {
        QTest::mouseClick(&rig.pager(), Qt::LeftButton, {}, layer()->mapTo(&rig.pager(), inImage));
        ScreenRig::settle();
    }
    // The hidden words: for each of the three words, whether it is covered.
    std::vector<bool> hidden() const
    {
        return {hiding().isHidden(0, 0), hiding().isHidden(0, 1), hiding().isHidden(1, 0)};
    }

    ScreenRig rig {5};
};

TEST_F(HideAndTestTest, HCoversEveryWordInTheBackgroundColourByDayAndAtNightAndHAgainShowsThePage)
{
    EXPECT_EQ(shownAt(kFirstWord), QColor(Qt::white));
    EXPECT_EQ(shownAt(kInkOfFirstWord), QColor(Qt::black));
    QTest::keyClick(rig.app.get(), Qt::Key_H);
    ASSERT_TRUE(hiding().hiding());
    EXPECT_EQ(layer()->coveredAreas().size(), 3);
    for (const QPoint point : {kFirstWord, kSecondWord, kThirdWord, kInkOfFirstWord})
        EXPECT_EQ(shownAt(point), screenColors(false).background) << point.x() << "," << point.y();
    // The ink of no word stays.
    EXPECT_EQ(shownAt(kInkOfNoWord), QColor(Qt::black));

    // At night the page's ink is light and the masks are the night's background.
    rig.app->toggleNightMode();
    ASSERT_TRUE(rig.waitForPageImage());
    EXPECT_EQ(shownAt(kInkOfFirstWord), screenColors(true).background);
    EXPECT_EQ(shownAt(kInkOfNoWord), QColor(Qt::white));

    QTest::keyClick(rig.app.get(), Qt::Key_H);
    EXPECT_FALSE(hiding().hiding());
    EXPECT_TRUE(layer()->coveredAreas().isEmpty());
    EXPECT_EQ(shownAt(kInkOfFirstWord), QColor(Qt::white));
}

TEST_F(HideAndTestTest, AClickNAndShiftNRevealBackspaceHidesTheLastStepBack)
{
    hiding().toggle();
    click(kSecondWord);
    EXPECT_EQ(hidden(), (std::vector<bool> {true, false, true}));
    EXPECT_TRUE(rig.app->appState().barsVisible) << "a click that reveals a word leaves the bars";
    EXPECT_EQ(layer()->coveredAreas().size(), 2);
    EXPECT_EQ(shownAt(kSecondWord), QColor(Qt::white));

    // Nothing hidden under the pointer: the click is a tap on the page.
    click(kSecondWord);
    EXPECT_FALSE(rig.app->appState().barsVisible);
    rig.app->toggleBars();

    QTest::keyClick(rig.app.get(), Qt::Key_N);
    EXPECT_EQ(hidden(), (std::vector<bool> {false, false, true}));
    QTest::keyClick(rig.app.get(), Qt::Key_N, Qt::ShiftModifier);
    EXPECT_EQ(hidden(), (std::vector<bool> {false, false, false}));
    EXPECT_TRUE(layer()->coveredAreas().isEmpty());
    QTest::keyClick(rig.app.get(), Qt::Key_Backspace);
    EXPECT_EQ(hidden(), (std::vector<bool> {false, false, true}));
    QTest::keyClick(rig.app.get(), Qt::Key_Backspace);
    QTest::keyClick(rig.app.get(), Qt::Key_Backspace);
    EXPECT_EQ(hidden(), (std::vector<bool> {true, true, true}));
    // Nothing more to hide back, and the keys that turn pages keep their work.
    QTest::keyClick(rig.app.get(), Qt::Key_Backspace);
    EXPECT_EQ(hidden(), (std::vector<bool> {true, true, true}));
    QTest::keyClick(rig.app.get(), Qt::Key_Left);
    EXPECT_EVENTUALLY_EQ(rig.pager().currentPage(), 6);
}

TEST_F(HideAndTestTest, TheRecitationRevealsEachVerseItReachesUnlessToldNotTo)
{
    hiding().toggle();
    rig.app->playPause();
    ASSERT_EVENTUALLY_EQ(rig.state.locationIndex.value(), 0);
    EXPECT_EVENTUALLY_EQ(hidden(), (std::vector<bool> {false, false, true}));

    QTest::keyClick(rig.app.get(), Qt::Key_H, Qt::ShiftModifier);
    EXPECT_FALSE(hiding().revealingAsRecited());
    rig.app->nextVerse();
    ASSERT_EVENTUALLY_EQ(rig.state.locationIndex.value(), 1);
    ScreenRig::settle();
    EXPECT_EQ(hidden(), (std::vector<bool> {false, false, true}));

    // Turned on again, the verse being recited shows at once.
    rig.app->hideAndTest().toggleRevealAsRecited();
    EXPECT_EQ(hidden(), (std::vector<bool> {false, false, false}));
    // Hiding again starts from a page all hidden but for the verse recited now.
    hiding().toggle();
    hiding().toggle();
    EXPECT_EQ(hidden(), (std::vector<bool> {true, true, false}));
}

} // namespace
} // namespace lumara
