/*
 * Presses the reader screen's keys and checks what changes, then checks the help overlay that
 * lists those keys. commandChecks() gives for a command a way to prepare the screen and a test of
 * the result; the main test joins this table to keyboardShortcuts() by command and runs each pair
 * on a new ScreenRig. The result must be false before the key and become true after it, so a check
 * cannot pass by itself. The overlay tests compare its lines with the same shortcut list, measure
 * its layout at several window sizes and try the ways to close it.
 */
#include "screen_rig.h"

#include "reader/screen/go_to_page_dialog.h"
#include "reader/screen/bar_button.h"
#include "reader/screen/bookmarks_panel.h"
#include "reader/screen/help_overlay.h"
#include "reader/screen/hide_and_test.h"
#include "reader/screen/keyboard_shortcuts.h"
#include "reader/screen/reader_places.h"
#include "reader/screen/search_panel.h"
#include "reader/screen/speed_control.h"
#include "reader/screen/top_bar.h"
#include "reader/state/mushaf_tables.h"

#include <QFrame>
#include <QLineEdit>
#include <QLabel>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace lumara {
namespace {

// What a command's keys must do to the screen, from page index 5 of a fresh screen.
struct CommandCheck {
    // Not unique in the table: help and close each have two checks, one for each situation in
    // which the key is tried.
    ReaderCommand command;
    const char *name;
    // May be empty when a fresh screen will do. The test looks before calling it, as calling an
    // empty std::function throws.
    std::function<void(ScreenRig &)> prepare;
    // Polled repeatedly and also run before the key is pressed, so it must read state without
    // changing it.
    std::function<bool(ScreenRig &)> done;
};

// The recitation plays the page's first verse.
void playing(ScreenRig &rig)
{
    rig.app->playPause();
    // Playing starts later than the call, so wait until the player runs and the first verse, index
    // 0, is the current one.
    ScreenRig::waitFor([&] { return rig.player().playing() && rig.state.locationIndex == 0; });
}

// Searches the tiny book for a word of page 6.
void searchWord(ScreenRig &rig)
{
    SearchPanel *panel = rig.app->places().searchPanel();
    rig.app->places().openSearch();
    // The ASSERT macros return from the enclosing function, which is why this helper must return
    // void.
    ASSERT_NE(panel->searchNow(), nullptr);
    panel->field()->setText(QString::fromUtf16(u"كلمة"));
    // The hits are there when setText() returns. Nothing is marked yet, and the checks for the
    // next and previous result rely on that.
    ASSERT_EQ(panel->results().hits.size(), 2u);
}

// A jump made from the go-to-page dialog.
void jumpToPageIndex(ScreenRig &rig, int pageIndex)
{
    // The text counts pages from 1 and the index from 0: index 19 is typed as "20".
    rig.app->appState().pageText = QString::number(pageIndex + 1);
    rig.app->goTo();
}

const QList<CommandCheck> &commandChecks()
{
    // Built on the first call and shared after that. The lambdas capture nothing and get their rig
    // as an argument, so one table serves a new rig for every key.
    static const QList<CommandCheck> checks = {
        {ReaderCommand::nextPage,
         "next page",
         {},
         [](ScreenRig &rig) {
             // Pages are indexes here: from 5, the next is 6 and the previous 4.
             return rig.pager().currentPage() == 6;
         }},
        {ReaderCommand::previousPage,
         "previous page",
         {},
         [](ScreenRig &rig) {
             return rig.pager().currentPage() == 4;
         }},
        {ReaderCommand::firstPage,
         "first page",
         {},
         [](ScreenRig &rig) {
             return rig.pager().currentPage() == 0;
         }},
        {ReaderCommand::lastPage,
         "last page",
         {},
         [](ScreenRig &rig) {
             return rig.pager().currentPage() == kLastPageIndex;
         }},
        {ReaderCommand::playPause,
         "play",
         {},
         [](ScreenRig &rig) {
             return rig.player().playing();
         }},
        {ReaderCommand::nextVerse, "next verse", playing,
         [](ScreenRig &rig) {
             return rig.state.locationIndex == 1;
         }},
        {ReaderCommand::previousVerse, "previous verse",
         [](ScreenRig &rig) {
             // From verse 0 there would be nothing to go back to, and the check would hold before
             // the key. So move on to verse 1 first and wait until it is reached.
             playing(rig);
             rig.app->nextVerse();
             ScreenRig::waitFor([&] { return rig.state.locationIndex == 1; });
         },
         [](ScreenRig &rig) {
             return rig.state.locationIndex == 0;
         }},
        {ReaderCommand::stopRecitation, "stopped", playing,
         [](ScreenRig &rig) {
             // Both parts count: the sound has stopped and no verse is current any more, which is
             // index -1.
             return !rig.player().playing() && rig.state.locationIndex == -1;
         }},
        {ReaderCommand::repeatCount,
         "verse repeated",
         {},
         [](ScreenRig &rig) {
             return rig.state.repetitionCount == 2;
         }},
        {ReaderCommand::search,
         "search panel",
         {},
         [](ScreenRig &rig) {
             return rig.app->places().searchPanel()->isVisible();
         }},
        {ReaderCommand::nextResult, "next result marked", searchWord,
         [](ScreenRig &rig) {
             // Searching alone marks nothing; the mark appears once a result is visited.
             return rig.app->places().highlight() != nullptr;
         }},
        {ReaderCommand::previousResult, "previous result marked", searchWord,
         [](ScreenRig &rig) {
             return rig.app->places().highlight() != nullptr;
         }},
        {ReaderCommand::back, "back across a jump", [](ScreenRig &rig) { jumpToPageIndex(rig, 19); },
         [](ScreenRig &rig) {
             // The jump went from index 5 to 19, so going back must restore 5.
             return rig.setting.page == 5;
         }},
        {ReaderCommand::forward, "forward across a jump",
         [](ScreenRig &rig) {
             // Forward needs a step back to undo: 5 to 19 by the jump, back to 5, and then the key
             // leads to 19 again.
             jumpToPageIndex(rig, 19);
             rig.app->places().goBack();
         },
         [](ScreenRig &rig) {
             return rig.setting.page == 19;
         }},
        {ReaderCommand::addBookmark, "page bookmarked",
         [](ScreenRig &rig) {
             // Start with no bookmarks, because the check expects exactly one afterwards.
             for (const Bookmark &bookmark : rig.app->places().library().bookmarks())
                 rig.app->places().library().removeBookmark(bookmark.id);
         },
         [](ScreenRig &rig) {
             const QList<Bookmark> bookmarks = rig.app->places().library().bookmarks();
             // Bookmarks count pages from 1, so the screen's index 5 is saved as page 6.
             return bookmarks.size() == 1 && bookmarks.first().page == 6;
         }},
        {ReaderCommand::setReadingPlace, "reading place set",
         [](ScreenRig &rig) {
             // Puts the reading place on page 1, so that a place on page 6 can come from nothing
             // but the key.
             Bookmark first;
             first.page = 1;
             first.reading = QStringLiteral("hafs");
             rig.app->places().library().setReadingPlace(first);
         },
         [](ScreenRig &rig) {
             const std::optional<Bookmark> place = rig.app->places().library().readingPlace();
             return place && place->page == 6;
         }},
        {ReaderCommand::bookmarks,
         "bookmarks panel",
         {},
         [](ScreenRig &rig) {
             return rig.app->places().bookmarksPanel()->isVisible();
         }},
        {ReaderCommand::verseMenu,
         "verse menu",
         {},
         [](ScreenRig &rig) {
             // The menu may not exist yet, so the pointer is tested before its visibility.
             return rig.app->places().verseMenu() && rig.app->places().verseMenu()->isVisible();
         }},
        {ReaderCommand::goToPage,
         "go-to dialog",
         {},
         [](ScreenRig &rig) {
             return rig.app->goToPageDialog() && rig.app->goToPageDialog()->isVisible();
         }},
        {ReaderCommand::fitPage,
         "whole page",
         {},
         [](ScreenRig &rig) {
             // The pager must show the new fit and the setting must record it.
             return rig.pager().viewFit() == ViewFit::page && rig.setting.viewFit == ViewFit::page;
         }},
        {ReaderCommand::fitWidth, "page width", [](ScreenRig &rig) { rig.app->setViewFit(ViewFit::page); },
         [](ScreenRig &rig) {
             // The whole-page fit is chosen beforehand so that the key has something to change.
             return rig.pager().viewFit() == ViewFit::width;
         }},
        {ReaderCommand::zoomIn,
         "zoomed in",
         {},
         [](ScreenRig &rig) {
             return rig.pager().zoom() > 1.0;
         }},
        {ReaderCommand::zoomOut, "zoomed out", [](ScreenRig &rig) { rig.pager().setZoom(2.0); },
         [](ScreenRig &rig) {
             // Zoom is raised to 2.0 first; any smaller value then shows that the key worked,
             // whatever the size of a step.
             return rig.pager().zoom() < 2.0;
         }},
        {ReaderCommand::zoomReset, "zoom reset", [](ScreenRig &rig) { rig.pager().setZoom(2.0); },
         [](ScreenRig &rig) {
             // Compared exactly: a reset has to give 1.0 itself, not a value near it.
             return rig.pager().zoom() == 1.0;
         }},
        {ReaderCommand::nightColours,
         "night colours",
         {},
         [](ScreenRig &rig) {
             return rig.setting.nightMode;
         }},
        {ReaderCommand::fullScreen,
         "full screen",
         {},
         [](ScreenRig &rig) {
             return rig.app->isFullScreen();
         }},
        {ReaderCommand::help,
         "help shown",
         {},
         [](ScreenRig &rig) {
             return rig.app->helpOverlay() && rig.app->helpOverlay()->isVisible();
         }},
        {ReaderCommand::close, "help closed", [](ScreenRig &rig) { rig.app->toggleHelp(); },
         [](ScreenRig &rig) {
             // A closed overlay is recognised by the null pointer, not by being hidden.
             return rig.app->helpOverlay() == nullptr;
         }},
        {ReaderCommand::close, "full screen left",
         [](ScreenRig &rig) {
             rig.app->toggleFullScreen();
             // Full screen may take effect later than the call. Without the wait the check could
             // hold before the key is pressed.
             ScreenRig::waitFor([&] { return rig.app->isFullScreen(); });
         },
         [](ScreenRig &rig) {
             return !rig.app->isFullScreen();
         }},
        {ReaderCommand::help, "help closed again", [](ScreenRig &rig) { rig.app->toggleHelp(); },
         [](ScreenRig &rig) {
             // The help key is a toggle: the earlier check opens the overlay with it, this one
             // closes it.
             return rig.app->helpOverlay() == nullptr;
         }},
        {ReaderCommand::slower,
         "slower",
         {},
         [](ScreenRig &rig) {
             // One step is 0.05, so a single press from 1.0 gives 0.95, and 1.05 the other way.
             return rig.player().speed() == 0.95;
         }},
        {ReaderCommand::faster,
         "faster",
         {},
         [](ScreenRig &rig) {
             return rig.player().speed() == 1.05;
         }},
        {ReaderCommand::normalSpeed, "recorded speed", [](ScreenRig &rig) { rig.app->speedControl().choose(1.5); },
         [](ScreenRig &rig) {
             return rig.player().speed() == 1.0;
         }},
        {ReaderCommand::hideVerses,
         "words hidden",
         {},
         [](ScreenRig &rig) {
             return rig.app->hideAndTest().hiding();
         }},
        {ReaderCommand::revealNextWord, "first word revealed", [](ScreenRig &rig) { rig.app->hideAndTest().toggle(); },
         [](ScreenRig &rig) {
             // The arguments are verse and word, both from 0. The second word must still be
             // hidden, or more than one was revealed.
             return !rig.app->hideAndTest().isHidden(0, 0) && rig.app->hideAndTest().isHidden(0, 1);
         }},
        {ReaderCommand::revealNextVerse, "first verse revealed",
         [](ScreenRig &rig) { rig.app->hideAndTest().toggle(); },
         [](ScreenRig &rig) {
             const HideAndTest &hiding = rig.app->hideAndTest();
             // The first verse is shown past its first word, while the second verse stays hidden
             // from its start.
             return !hiding.isHidden(0, 0) && !hiding.isHidden(0, 1) && hiding.isHidden(1, 0);
         }},
        {ReaderCommand::hideWordBack, "word hidden back",
         [](ScreenRig &rig) {
             rig.app->hideAndTest().toggle();
             // One word has to be revealed before there is one to hide again.
             rig.app->hideAndTest().revealNextWord();
         },
         [](ScreenRig &rig) {
             return rig.app->hideAndTest().isHidden(0, 0);
         }},
        {ReaderCommand::revealAsRecited,
         "verses stay hidden while recited",
         {},
         [](ScreenRig &rig) {
             // Revealing along with the recitation is on at the start, so the key's first press
             // turns it off.
             return !rig.app->hideAndTest().revealingAsRecited();
         }},
        {ReaderCommand::quit,
         "window closed",
         {},
         [](ScreenRig &rig) {
             return !rig.app->isVisible();
         }},
    };
    return checks;
}

// Every key of every listed shortcut that the screen binds does what the list says.
TEST(ShortcutsTest, EveryBoundKeyOfTheListDoesItsCommand)
{
    // Counts real key presses, so that the test cannot succeed by skipping every row.
    int keysPressed = 0;
    for (const ShortcutRow &row : keyboardShortcuts()) {
        const QString keysText = shortcutKeysText(row);
        bool checked = false;
        // Goes through the whole table and does not stop at the first match, since a command may
        // have several checks.
        for (const CommandCheck &check : commandChecks()) {
            if (check.command != row.command)
                continue;
            checked = true;
            for (const QKeySequence &keys : row.keys) {
                // A new screen for each key, again at page index 5, so nothing done by one key
                // helps or spoils the next.
                ScreenRig rig(5);
                // Binding belongs to the command, not to one of its keys: if it is not bound, the
                // row's other keys need no try either.
                if (!rig.app->bindsCommand(row.command))
                    break;
                if (check.prepare)
                    check.prepare(rig);
                // Lets work started by the preparation finish before the state is judged.
                ScreenRig::settle();
                // If the result already held, the key would prove nothing.
                ASSERT_FALSE(check.done(rig)) << check.name << " before " << keysText.toStdString();
                QTest::keySequence(rig.app.get(), keys);
                EXPECT_TRUE(ScreenRig::waitFor([&] { return check.done(rig); }))
                    << check.name << " after " << keys.toString().toStdString();
                ++keysPressed;
            }
        }
        // Commands listed but not bound by the screen may go without a check; a bound one without
        // a check fails here, so a new shortcut cannot slip by untested.
        ScreenRig probe(5);
        if (probe.app->bindsCommand(row.command)) {
            EXPECT_TRUE(checked) << "no check for the bound keys " << keysText.toStdString();
        }
    }
    EXPECT_GT(keysPressed, 0);
}

TEST(ShortcutsTest, TheNightKeysAndTheNightButtonAreOneAction)
{
    // The key turns night colours on and the button turns them off. If the button kept a state of
    // its own, its first click would turn them on instead.
    ScreenRig rig(5);
    QTest::keyClick(rig.app.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(rig.setting.nightMode);
    QTest::mouseClick(rig.app->topBar()->nightModeButton(), Qt::LeftButton);
    EXPECT_FALSE(rig.setting.nightMode);
}

TEST(ShortcutsTest, SpaceOutsideHafsPlaysNothing)
{
    ScreenRig rig(5);
    rig.app->chooseReading(QStringLiteral("ورش"));
    // Settling before the key lets the change of reading finish; settling after it gives a late
    // start of playback time to show.
    ScreenRig::settle();
    QTest::keyClick(rig.app.get(), Qt::Key_Space);
    ScreenRig::settle();
    EXPECT_FALSE(rig.player().playing());
}

class HelpOverlayTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so the rig is not shared between them.
    ScreenRig rig {5};
};

TEST_F(HelpOverlayTest, ListsEveryShortcutWithItsKeys)
{
    rig.app->toggleHelp();
    HelpOverlay *help = rig.app->helpOverlay();
    ASSERT_NE(help, nullptr);
    const QList<QPair<QString, QString>> lines = help->lines();
    // Has to stop the test on failure, because the loop uses one index for both lists.
    ASSERT_EQ(lines.size(), keyboardShortcuts().size());
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].first, keyboardShortcuts()[i].description);
        EXPECT_EQ(lines[i].second, shortcutKeysText(keyboardShortcuts()[i]));
    }
    // The view keys of the page, the zoom keys and the wheel are listed too.
    const QList<QPair<QString, QString>> expected = {
        {QStringLiteral("ملء العرض"), QStringLiteral("W")},
        {QStringLiteral("الصفحة كاملة"), QStringLiteral("P")},
        {QStringLiteral("تكبير"), QStringLiteral("Ctrl++ / Ctrl+=")},
        {QStringLiteral("تصغير"), QStringLiteral("Ctrl+-")},
        {QStringLiteral("إلغاء التكبير"), QStringLiteral("Ctrl+0")},
        {QStringLiteral("تكبير أو تصغير"), QStringLiteral("Ctrl + عجلة الفأرة")},
        {QStringLiteral("إنهاء البرنامج"), QStringLiteral("Ctrl+Q")},
        {QStringLiteral("عرض هذه المساعدة أو إخفاؤها"), QStringLiteral("F1 / ?")},
    };
    for (const auto &line : expected)
        EXPECT_TRUE(lines.contains(line)) << line.first.toStdString();
}

TEST_F(HelpOverlayTest, CoversTheScreenRightToLeftOverADimmedScreen)
{
    rig.app->toggleHelp();
    HelpOverlay *help = rig.app->helpOverlay();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(ScreenRig::waitFor([&] { return help->isVisible(); }));
    // The overlay's place is given in its parent's coordinates, so filling the screen means
    // equalling the screen's own rect().
    EXPECT_EQ(help->geometry(), rig.app->rect());
    EXPECT_EQ(help->layoutDirection(), Qt::RightToLeft);
    // Each line's description stands to the right of its keys.
    QLabel *description = nullptr;
    QLabel *keys = nullptr;
    // The two labels of the go-to-page line are found by their text, which therefore has to match
    // the shortcut list exactly.
    for (QLabel *label : help->panel()->findChildren<QLabel *>()) {
        if (label->text() == QStringLiteral("الانتقال إلى صفحة"))
            description = label;
        if (label->text() == QStringLiteral("Ctrl+G"))
            keys = label;
    }
    ASSERT_TRUE(description && keys);
    // Both positions are mapped to the overlay first, as a label's own position is relative to its
    // parent. Right to left, the description has the larger x.
    EXPECT_GT(description->mapTo(help, QPoint()).x(), keys->mapTo(help, QPoint()).x());
    // The screen shows through beside the panel (at its right, above the page; a scroll bar
    // may stand at the left): black at opacity 0.6 over the day background 0xFFFFF2.
    const QPoint beside(help->width() - 5, 80);
    // The panel's geometry is relative to its parent, so the point is mapped there. This makes
    // sure that the pixel read next is not on the panel.
    ASSERT_FALSE(help->panel()->geometry().contains(help->panel()->parentWidget()->mapFrom(help, beside)));
    // Black at 0.6 leaves 0.4 of each channel: red 0.4 * 255 = 102, blue 0.4 * 242 = 96.8, about
    // 97. The tolerance of 2 allows for rounding.
    const QColor dimmed = rig.grab().pixelColor(beside);
    EXPECT_NEAR(dimmed.red(), 102, 2);
    EXPECT_NEAR(dimmed.blue(), 97, 2);
}

// In a short window, a narrow one and a large one, every line of the list is whole: no text
// given less height than its wrapped lines need, no label over another, and what does not fit
// is reached by scrolling.
TEST(HelpOverlaySizesTest, EveryLineIsWholeAndTheListScrollsWhenTheWindowIsShort)
{
    for (const QSize size : {QSize(620, 500), QSize(300, 280), QSize(900, 1000)}) {
        ScreenRig rig(5, ViewFit::width, size);
        rig.app->toggleHelp();
        HelpOverlay *help = rig.app->helpOverlay();
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(ScreenRig::waitFor([&] { return help->isVisible(); }));
        // Sizes are final only after pending layout work is done.
        ScreenRig::settle();
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height()) + ": ";
        QWidget *panel = help->panel();
        const QList<QLabel *> labels = panel->findChildren<QLabel *>();
        // Guards against loops that check nothing because the labels were not found.
        ASSERT_GT(labels.size(), 10);
        for (int i = 0; i < labels.size(); ++i) {
            const QLabel *label = labels[i];
            // heightForWidth() gives the height that the text needs when wrapped to the label's
            // actual width; anything less would cut a line.
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << at << label->text().toStdString();
            EXPECT_TRUE(panel->rect().contains(label->geometry())) << at << label->text().toStdString();
            // Starts after i, so each pair is compared once and no label with itself.
            for (int j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(label->geometry().intersects(labels[j]->geometry()))
                    << at << label->text().toStdString() << " / " << labels[j]->text().toStdString();
        }
        const auto *scroll = help->findChild<QScrollArea *>();
        ASSERT_NE(scroll, nullptr);
        const bool taller = panel->height() > help->height();
        // Works both ways: a panel taller than the overlay must scroll, and one that fits must
        // not.
        EXPECT_EQ(scroll->verticalScrollBar()->maximum() > 0, taller) << at;
        // The narrow, short window is bound to overflow, so the scrolling case is surely among
        // those tested.
        if (size.width() == 300) {
            EXPECT_TRUE(taller) << at;
        }
    }
}

TEST_F(HelpOverlayTest, AClickOnThePanelOrBesideItClosesIt)
{
    // Both rounds use the same screen; the second toggle opens the overlay again because the first
    // click closed it.
    for (bool onPanel : {true, false}) {
        rig.app->toggleHelp();
        HelpOverlay *help = rig.app->helpOverlay();
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(ScreenRig::waitFor([&] { return help->isVisible(); }));
        if (onPanel)
            QTest::mouseClick(help->panel(), Qt::LeftButton, {}, QPoint(10, 10));
        else
            QTest::mouseClick(help, Qt::LeftButton, {}, QPoint(5, 5));
        // No wait: the overlay must be gone by the time the click has been handled.
        EXPECT_EQ(rig.app->helpOverlay(), nullptr) << (onPanel ? "on the panel" : "beside it");
        // Clears up deferred work before the overlay is opened again.
        ScreenRig::settle();
    }
}

TEST_F(HelpOverlayTest, TheGoToDialogReplacesIt)
{
    rig.app->toggleHelp();
    QTest::keyClick(rig.app.get(), Qt::Key_G, Qt::ControlModifier);
    // The dialog may appear a little after the key, so it is waited for; by then the overlay must
    // be gone.
    EXPECT_EVENTUALLY_TRUE(rig.app->goToPageDialog() != nullptr);
    EXPECT_EQ(rig.app->helpOverlay(), nullptr);
}

} // namespace
} // namespace lumara
