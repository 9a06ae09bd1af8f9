/*
 * Drives the pop-up menus of a complete reader screen and checks what they show after key presses,
 * choices and page changes. The tests build a ScreenRig, take a menu from its top bar or player
 * bar, and read back the names it shows or marks. Small helpers send the key events and let the
 * event loop settle after an opening or a closing, so the checks see the finished result. The
 * later tests measure the laid-out entries, look for dark pixels in a picture of a menu, and
 * follow the highlight that belongs to the verse menu.
 */
#include "screen_rig.h"
#include "support/qstring_printer.h"

#include "reader/recitation/reciter_catalogue.h"
#include "reader/screen/menu_filter.h"
#include "reader/screen/player_bar.h"
#include "reader/screen/popup_menu.h"
#include "reader/screen/reader_places.h"
#include "reader/screen/top_bar.h"
#include "reader/screen/word_highlight.h"
#include "reader/state/mushaf_tables.h"

#include <QApplication>
#include <QMenu>
#include <QKeyEvent>
#include <QScreen>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace lumara {
namespace {

// Typing into a menu: each character as a key press with its text; "⌫" stands for Backspace.
void type(PopupMenu *menu, const QString &keys)
{
    // Goes by QChar, one press per UTF-16 unit; the Arabic letters, the digits and "⌫" each fit in
    // one. Characters are sent as `Key_unknown` with their text, so the menu has to filter by the
    // text and not by the key code.
    for (const QChar c : keys) {
        const bool backspace = c == u'⌫';
        QKeyEvent press(QEvent::KeyPress, backspace ? Qt::Key_Backspace : Qt::Key_unknown, Qt::NoModifier,
                        backspace ? QString() : QString(c));
        QApplication::sendEvent(menu, &press);
    }
}

// For keys that carry no text, such as Return and Escape.
void press(PopupMenu *menu, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(menu, &event);
}

// Shows the menu as its button would and runs what its opening set off.
void open(PopupMenu *menu)
{
    // `popup` returns at once, whereas `exec` would hold the test in a loop of its own until the
    // menu closed.
    menu->popup(QPoint(0, 0));
    ScreenRig::settle();
}

void close(PopupMenu *menu)
{
    menu->hide();
    ScreenRig::settle();
}

// `firstShown` may be just the beginning of what is shown; `shownCount` is the full number, so
// together they catch both a wrong order and extra entries.
struct FilterCase {
    const char *name;
    QString keys;
    QStringList firstShown; // the first entries shown, in order
    int shownCount;
};

TEST(MenuFilterTest, TypingNarrowsTheChapterMenuByNameOrNumber)
{
    ScreenRig rig;
    PopupMenu *chapters = rig.app->topBar()->chapterMenu();
    // A number matches by its beginning: "11" finds 11 and 110 to 114, six chapters, while "١١٤"
    // and "18" find one each. In "٢⌫⌫" the second Backspace meets an empty filter and must do no
    // harm.
    const QList<FilterCase> cases = {
        {"Arabic letters anywhere in the name", QStringLiteral("بقر"), {QStringLiteral("البقرة")}, 1},
        {"letters without hamza match a name with it", QStringLiteral("الاسراء"), {QStringLiteral("الإسراء")}, 1},
        {"ha for ta marbuta", QStringLiteral("فاتحه"), {QStringLiteral("الفاتحة")}, 1},
        {"Arabic-Indic digits: the number's start", QStringLiteral("١١٤"), {QStringLiteral("الناس")}, 1},
        {"Latin digits", QStringLiteral("18"), {QStringLiteral("الكهف")}, 1},
        {"a prefix of several numbers, in order",
         QStringLiteral("11"),
         {QStringLiteral("هود"), QStringLiteral("النصر"), QStringLiteral("المسد")},
         6},
        {"no match", QStringLiteral("بقرز"), {}, 0},
        {"Backspace widens again", QStringLiteral("بقرز⌫"), {QStringLiteral("البقرة")}, 1},
        {"Backspace to nothing shows all", QStringLiteral("٢⌫⌫"), {QStringLiteral("الفاتحة")}, 114},
        {"Latin letters match nothing", QStringLiteral("baq"), {}, 0},
    };
    // One menu serves all the cases, so a filter left over from one would spoil the next; the
    // check after `close` guards that.
    for (const FilterCase &c : cases) {
        open(chapters);
        type(chapters, c.keys);
        const QStringList shown = chapters->shownNames();
        EXPECT_EQ(shown.size(), c.shownCount) << c.name;
        // With no names expected this compares two empty lists, and the count above decides alone.
        EXPECT_EQ(shown.mid(0, c.firstShown.size()), c.firstShown) << c.name;
        // With nothing shown there is no first entry to compare the highlight with.
        if (!shown.isEmpty()) {
            EXPECT_EQ(chapters->activeAction()->text(), shown.first()) << c.name << ": the first match is highlighted";
        }
        close(chapters);
        EXPECT_EQ(chapters->shownNames().size(), 114) << c.name << ": closing clears the filter";
    }
}

TEST(MenuFilterTest, TheReciterMenuFiltersByNameAndEnterChoosesTheFirstMatch)
{
    ScreenRig rig;
    PopupMenu *reciters = rig.app->playerBar()->reciterMenu();
    open(reciters);
    type(reciters, QStringLiteral("عفاس"));
    EXPECT_EQ(reciters->shownNames(), QStringList {QStringLiteral("مشاري راشد العفاسي")});
    close(reciters);

    open(reciters);
    type(reciters, QStringLiteral("عبد الباسط"));
    const QStringList shown = reciters->shownNames();
    // Has to stop the test when nothing matches, since `first()` on an empty list is not allowed.
    ASSERT_FALSE(shown.isEmpty());
    // Set up after the typing, so the single signal counted is the one Return causes.
    QSignalSpy chosen(reciters, &PopupMenu::chosen);
    press(reciters, Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().first().toString(), shown.first());
    // The menu reports a display name; the catalogue turns it into the row that the state keeps.
    EXPECT_EVENTUALLY_EQ(rig.state.reciterIndex, ReciterCatalogue::builtIn().rowOfDisplayName(shown.first()));
}

TEST(MenuFilterTest, EscapeClosesTheMenu)
{
    ScreenRig rig;
    PopupMenu *chapters = rig.app->topBar()->chapterMenu();
    open(chapters);
    // Leaves a filter active, so the test covers Escape on a narrowed menu: it closes at the first
    // press, and the full list is back.
    type(chapters, QStringLiteral("١٨"));
    ASSERT_TRUE(chapters->isVisible());
    press(chapters, Qt::Key_Escape);
    EXPECT_EVENTUALLY_FALSE(chapters->isVisible());
    EXPECT_EQ(chapters->shownNames().size(), 114);
}

// Triggers the entry by its exact text without opening the menu. The function returns nothing
// because `FAIL` contains a plain `return`.
void choose(PopupMenu *menu, const QString &name)
{
    for (QAction *action : menu->actions())
        if (action->text() == name)
            return action->trigger();
    FAIL() << "no entry " << name.toStdString();
}

QStringList markedOnOpening(PopupMenu *menu)
{
    open(menu);
    // Read while the menu is open and kept, so closing it cannot change the answer.
    const QStringList marked = menu->markedNames();
    close(menu);
    return marked;
}

TEST(MenuMarksTest, TheCurrentReadingAndReciterAreMarkedAndFollowChoices)
{
    ScreenRig rig;
    PopupMenu *readings = rig.app->topBar()->readingMenu();
    EXPECT_EQ(markedOnOpening(readings), QStringList {QStringLiteral("حفص")});
    choose(readings, QStringLiteral("ورش"));
    ScreenRig::settle();
    EXPECT_EQ(markedOnOpening(readings), QStringList {QStringLiteral("ورش")});

    // Goes back to the first reading before turning to the reciters, so their part of the test
    // starts from the reading the screen opened with.
    choose(readings, QStringLiteral("حفص"));
    ScreenRig::settle();
    PopupMenu *reciters = rig.app->playerBar()->reciterMenu();
    const QStringList names = ReciterCatalogue::builtIn().displayNames();
    EXPECT_EQ(markedOnOpening(reciters), QStringList {names[0]});
    // The names are in catalogue order, so the entry at position 24 must become reciter index 24.
    choose(reciters, names[24]);
    EXPECT_EVENTUALLY_EQ(rig.state.reciterIndex, 24);
    EXPECT_EQ(markedOnOpening(reciters), QStringList {names[24]});
}

// Both numbers count from 0: `page` 1 is the book's page 2, and `partRow` 29 is the thirtieth
// part.
struct PageMarksCase {
    const char *name;
    std::int64_t page; // index
    QStringList chapters;
    int partRow;
};

TEST(MenuMarksTest, TheChaptersAndThePartOfTheCurrentPageAreMarked)
{
    // A page can mark several chapters but one part. Index 105 holds the end of one chapter and
    // the start of the next, so both are expected, in the menu's order.
    const QList<PageMarksCase> cases = {
        {"a chapter opening at the top", 1, {QStringLiteral("البقرة")}, 0},
        {"a chapter opening below another's end", 105, {QStringLiteral("النساء"), QStringLiteral("المائدة")}, 5},
        {"inside a chapter", 300, {QStringLiteral("الكهف")}, 14},
        {"three chapters on the last page",
         kLastPageIndex,
         {QStringLiteral("الإخلاص"), QStringLiteral("الفلق"), QStringLiteral("الناس")},
         29},
    };
    for (const PageMarksCase &c : cases) {
        ScreenRig rig(c.page);
        EXPECT_EQ(markedOnOpening(rig.app->topBar()->chapterMenu()), c.chapters) << c.name;
        EXPECT_EQ(markedOnOpening(rig.app->topBar()->partMenu()), QStringList {partTable()[c.partRow].name.toString()})
            << c.name;
    }
}

TEST(MenuMarksTest, TheMarksFollowThePage)
{
    ScreenRig rig;
    choose(rig.app->topBar()->chapterMenu(), QStringLiteral("الكهف"));
    // The chosen chapter begins on page index 292 below the end of the one before it, so two
    // chapters are marked although one was chosen.
    EXPECT_EVENTUALLY_EQ(rig.pager().currentPage(), 292);
    EXPECT_EQ(markedOnOpening(rig.app->topBar()->chapterMenu()),
              (QStringList {QStringLiteral("الإسراء"), QStringLiteral("الكهف")}));
    EXPECT_EQ(markedOnOpening(rig.app->topBar()->partMenu()), QStringList {partTable()[14].name.toString()});
}

TEST(MenuLayoutTest, EveryMenuIsWideEnoughForItsLongestEntryWithinTheScreen)
{
    ScreenRig rig;
    const QList<PopupMenu *> menus = {rig.app->topBar()->readingMenu(), rig.app->topBar()->chapterMenu(),
                                      rig.app->topBar()->partMenu(), rig.app->playerBar()->reciterMenu()};
    for (PopupMenu *menu : menus) {
        open(menu);
        // Gathers the largest width needed, which afterwards bounds the menu's own width from
        // above; the check inside the loop bounds each entry from below.
        int widest = 0;
        for (QAction *action : menu->actions()) {
            const int needed = menu->neededWidth(action->text());
            widest = std::max(widest, needed);
            EXPECT_GE(menu->actionGeometry(action).width(), needed) << action->text().toStdString();
            EXPECT_EQ(menu->actionGeometry(action).height(), PopupMenu::kEntryHeight);
        }
        EXPECT_LE(menu->width(), menu->screen()->availableGeometry().width());
        // No wider than the widest entry needs, give or take the menu's frame.
        EXPECT_LE(menu->width(), widest + 8);
        close(menu);
    }
}

// Whether a band of the image, from column `left` to `right`, has anything drawn dark in it.
bool hasInk(const QImage &image, QRect band)
{
    // Both edges belong to the band, as QRect's `bottom` and `right` are the last row and column
    // inside it. Grey values run from 0 to 255, and below 128 counts as dark.
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

TEST(MenuLayoutTest, EntriesRunRightToLeft)
{
    ScreenRig rig;
    PopupMenu *chapters = rig.app->topBar()->chapterMenu();
    // Page index 1 belongs to the second chapter alone, so the first row stays unmarked and can
    // serve as the counterexample. It is set before opening.
    rig.setting.page = 1; // the mark goes to the second entry
    open(chapters);
    EXPECT_EQ(chapters->layoutDirection(), Qt::RightToLeft);
    // Takes the highlight off, so its colours do not get into the picture.
    chapters->setActiveAction(nullptr);
    const QImage image = chapters->grab().toImage();
    const QRect first = chapters->actionGeometry(chapters->actions().at(0));
    const QRect second = chapters->actionGeometry(chapters->actions().at(1));
    // Leaves out four pixels at the top and bottom of the row, so a neighbour's drawing or a row's
    // edge is not taken for its content.
    const auto band = [](const QRect &row, int from, int to) {
        return QRect(QPoint(from, row.top() + 4), QPoint(to, row.bottom() - 4));
    };
    // Columns are measured back from this edge: with `right` at 299 the check mark is looked for
    // in columns 263 to 291, and the number and name in 209 to 262.
    const int right = first.right();
    // The check mark at the right edge, on the marked entry only.
    EXPECT_TRUE(hasInk(image, band(second, right - 36, right - 8)));
    EXPECT_FALSE(hasInk(image, band(first, right - 36, right - 8)));
    // The number and the name follow it leftwards; the page number sits at the left end.
    EXPECT_TRUE(hasInk(image, band(first, right - 90, right - 37)));
    EXPECT_TRUE(hasInk(image, band(first, first.left(), first.left() + 60)));
    close(chapters);
}

TEST(VerseMenuMarkTest, TheMenusVerseIsMarkedOnItsPageWhileTheMenuIsOpen)
{
    ScreenRig rig(5);
    ASSERT_TRUE(rig.waitForPageImage());
    // No highlight exists beforehand, so the one found later must come from opening the menu.
    EXPECT_TRUE(rig.app->findChildren<WordHighlight *>().isEmpty());
    rig.app->places().openVerseMenu();
    auto *menu = qobject_cast<QMenu *>(rig.app->places().verseMenu());
    ASSERT_NE(menu, nullptr);
    const QList<WordHighlight *> marks = rig.app->findChildren<WordHighlight *>();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.first()->pageIndex(), 5);
    // A highlight without boxes would exist but draw nothing, so its presence alone is not enough.
    EXPECT_FALSE(marks.first()->boxes().isEmpty());
    EXPECT_TRUE(marks.first()->isVisibleTo(rig.app.get()));
    menu->hide();
    // Waited for, because the highlight need not be gone at the moment the menu hides.
    EXPECT_TRUE(ScreenRig::waitFor([&] { return rig.app->findChildren<WordHighlight *>().isEmpty(); }));
}

} // namespace
} // namespace lumara
