/*
 * Drives a shown screen through its top bar menus and its keyboard, then checks that the stored
 * page, the pager and, for chapters, the player agree on where the reader is. Choices and key
 * presses may take effect through the event loop, so many checks wait for a value instead of
 * comparing at once. The chapter and part tests build a new ScreenRig for each pass and carry
 * nothing over, while the page-turning test sends its whole table to one rig, where the order of
 * rows matters.
 */
#include "screen_rig.h"

#include "reader/screen/go_to_page_dialog.h"
#include "reader/screen/popup_menu.h"
#include "reader/screen/top_bar.h"
#include "reader/state/mushaf_tables.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace lumara {
namespace {

// Triggers the first action whose text equals the name exactly. FAIL ends this helper alone, so
// the calling test still goes on to its own checks.
void choose(PopupMenu *menu, const QString &name)
{
    for (QAction *action : menu->actions())
        if (action->text() == name)
            return action->trigger();
    FAIL() << "no entry " << name.toStdString();
}

struct ChapterCase {
    const char *name;
    std::int64_t startPage; // page index shown before the choice
    QString chapter;
    int repetitionCount;
    int highlightedBefore; // -1: no verse highlighted
    std::int64_t expectedPage;
    // The rows expect an entry to take repetitionCount items in a row, so entry 1 begins at item 1
    // * 3 = 3 with three repetitions and at item 2 with two.
    int expectedItem; // the player's current item afterwards
    int expectedHighlight;
    bool expectedPlaying;
};

TEST(ChapterMenuTest, AlignsRecitationWithTheChaptersFirstEntry)
{
    // "المائدة" opens on page 106 (index 105) at entry 1.
    const QList<ChapterCase> cases = {
        {"nothing highlighted", 5, QStringLiteral("البقرة"), 1, -1, 1, 0, -1, false},
        {"nothing highlighted, three repetitions", 5, QStringLiteral("المائدة"), 3, -1, 105, 3, -1, false},
        {"a verse highlighted", 5, QStringLiteral("المائدة"), 3, 4, 105, 3, 1, true},
        {"on the page already shown", 105, QStringLiteral("المائدة"), 1, -1, 105, 1, -1, false},
        {"on the page already shown, a verse highlighted", 105, QStringLiteral("المائدة"), 2, 6, 105, 2, 1, true},
    };
    for (const ChapterCase &c : cases) {
        ScreenRig rig(c.startPage);
        // The count is reached by steps, each waited for before the next. A step that changes
        // nothing ends the test here instead of looping for ever, and a row's count must be one
        // that the steps reach.
        while (rig.state.repetitionCount.value() != c.repetitionCount) {
            const int before = rig.state.repetitionCount.value();
            rig.app->appState().recitation().repetitionStep();
            ASSERT_TRUE(ScreenRig::waitFor([&] { return rig.state.repetitionCount.value() != before; })) << c.name;
        }
        if (c.highlightedBefore >= 0) {
            awaitTask(rig.app->appState().recitation().updateLocationAndSeek(c.highlightedBefore));
            ScreenRig::settle();
        }

        choose(rig.app->topBar()->chapterMenu(), c.chapter);
        EXPECT_TRUE(ScreenRig::waitFor([&] { return rig.setting.pendingChapterRow == -1; })) << c.name;
        EXPECT_EVENTUALLY_EQ(rig.setting.page, c.expectedPage) << c.name;
        EXPECT_EVENTUALLY_EQ(rig.pager().currentPage(), c.expectedPage) << c.name;
        EXPECT_EVENTUALLY_EQ(rig.player().currentIndex(), c.expectedItem) << c.name;
        EXPECT_EVENTUALLY_EQ(rig.state.locationIndex.value(), c.expectedHighlight) << c.name;
        EXPECT_EVENTUALLY_EQ(rig.player().playing(), c.expectedPlaying) << c.name;
    }
}

// A chapter request applies to the page change it was made for: one left over from a reading
// where it was never used ("warsh" loads no verse locations) is dropped by the part menu's page
// change, and none is made by it.
TEST(PartMenuTest, GoesToThePartsFirstPageAndLeavesNoChapterRequest)
{
    for (const QString &reading : {QStringLiteral("حفص"), QStringLiteral("ورش")}) {
        ScreenRig rig(5);
        choose(rig.app->topBar()->readingMenu(), reading);
        ScreenRig::settle();
        // -1 stands for no request. The first reading starts without one, to show that the part
        // menu makes none; the second starts with a leftover row 7, to show that it is dropped.
        rig.setting.pendingChapterRow = rig.setting.isHafs() ? -1 : 7;
        choose(rig.app->topBar()->partMenu(), QStringLiteral("الجزء الثاني"));
        EXPECT_EVENTUALLY_EQ(rig.setting.page, 21);
        EXPECT_EVENTUALLY_EQ(rig.pager().currentPage(), 21);
        ScreenRig::settle();
        EXPECT_EQ(rig.setting.pendingChapterRow, -1);
    }
}

struct KeyCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::int64_t expectedPage;
};

TEST(KeyboardTest, TurnsPagesInReadingOrderAndJumpsToTheEnds)
{
    ScreenRig rig(5);
    // A row's expected page is also where the next row starts: 5, then 6 after Left, 5 after
    // Right, 6 after Page Down. Adding or moving a row changes what the later ones must expect.
    const QList<KeyCase> cases = {
        {"Left is the next page", Qt::Key_Left, {}, 6},
        {"Right is the previous page", Qt::Key_Right, {}, 5},
        {"Page Down is the next page", Qt::Key_PageDown, {}, 6},
        {"Page Up is the previous page", Qt::Key_PageUp, {}, 5},
        {"End is the last page", Qt::Key_End, {}, kLastPageIndex},
        {"Left on the last page stays", Qt::Key_Left, {}, kLastPageIndex},
        {"Home is the first page", Qt::Key_Home, {}, 0},
        {"Right on the first page stays", Qt::Key_Right, {}, 0},
    };
    for (const KeyCase &c : cases) {
        // Worked out before the key press, which may already change the page.
        const bool turns = rig.pager().currentPage() != c.expectedPage;
        // The spy has to exist before the key press, or a report sent during the press would be
        // missed.
        QSignalSpy reports(&rig.pager(), &QuranPageView::pageChanged);
        QTest::keyClick(rig.app.get(), c.key, c.modifiers);
        if (turns) {
            // Waits until the pager rests exactly on the page, so that the next row's key does not
            // meet a turn still under way.
            EXPECT_TRUE(ScreenRig::waitFor([&] { return rig.pager().scrollPosition() == double(c.expectedPage); }))
                << c.name;
            EXPECT_EQ(reports.size(), 1) << c.name;
        } else {
            // A page that stays reports nothing within a turn's time.
            EXPECT_FALSE(reports.wait(QuranPageView::kTurnMilliseconds + 50)) << c.name;
        }
        EXPECT_EQ(rig.pager().currentPage(), c.expectedPage) << c.name;
        EXPECT_EQ(rig.setting.page, c.expectedPage) << c.name;
    }
}

TEST(KeyboardTest, SpacePlaysAndPausesAndControlGOpensTheDialog)
{
    ScreenRig rig(5);
    QTest::keyClick(rig.app.get(), Qt::Key_Space);
    EXPECT_EVENTUALLY_TRUE(rig.player().playing());
    QTest::keyClick(rig.app.get(), Qt::Key_Space);
    EXPECT_EVENTUALLY_FALSE(rig.player().playing());

    QTest::keyClick(rig.app.get(), Qt::Key_G, Qt::ControlModifier);
    // The dialog pointer may still be null just after the key press, and the next line
    // dereferences it, so a failure has to stop the test here.
    ASSERT_EVENTUALLY_TRUE(rig.app->goToPageDialog() != nullptr);
    EXPECT_EVENTUALLY_TRUE(rig.app->goToPageDialog()->isVisible());
}

} // namespace
} // namespace lumara
