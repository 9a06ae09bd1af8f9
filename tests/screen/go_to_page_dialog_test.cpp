/*
 * Sends mouse clicks and key events to the go-to-page dialog of a whole screen and reads the
 * outcome from the dialog's field, the app state's pageText, and the page held by the setting and
 * the pager. Typed page numbers count from 1 while the setting and the pager hold an index from 0,
 * so 604 leads to 603. The text lives in pageText, which outlasts the dialog: going to a page
 * empties it, while a click outside or Escape leaves it there. Closing and page turns may finish
 * after the event that starts them, hence the waiting checks.
 */
#include "screen_rig.h"

#include "reader/screen/go_to_page_dialog.h"
#include "reader/screen/page_number_field.h"
#include "reader/screen/top_bar.h"
#include "reader/screen/bar_button.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace lumara {
namespace {

class GoToPageDialogTest : public ::testing::Test {
protected:
    // Returns the dialog once it is visible. The outcome of the wait is not passed on, so the
    // pointer can still be null if no dialog came up.
    GoToPageDialog *open()
    {
        QTest::mouseClick(rig.app->topBar()->goToPageButton(), Qt::LeftButton);
        ScreenRig::waitFor([this] { return rig.app->goToPageDialog() && rig.app->goToPageDialog()->isVisible(); });
        return rig.app->goToPageDialog();
    }

    // Each character as a key press carrying it, as a keyboard of its script gives it.
    void type(const QString &text)
    {
        for (const QChar c : text) {
            // Qt's key codes for 0 to 9 equal the ASCII codes, so a Latin digit can be cast to its
            // key. Other characters go out as Key_unknown, and the field has to take them from the
            // event's text.
            QKeyEvent press(QEvent::KeyPress, c.isDigit() && c.unicode() < 128 ? Qt::Key(c.unicode()) : Qt::Key_unknown,
                            Qt::NoModifier, QString(c));
            QApplication::sendEvent(rig.app->goToPageDialog()->field(), &press);
        }
    }

    // Hands the field the whole text as one edit, where type() makes an edit per character. It
    // overwrites the clipboard.
    void paste(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(rig.app->goToPageDialog()->field(), Qt::Key_V, Qt::ControlModifier);
    }

    ScreenRig rig {5};
};

struct EditCase {
    const char *name;
    QString before;
    enum { typing, pasting } how;
    QString input;
    QString after;
};

TEST_F(GoToPageDialogTest, FiltersEveryEditToAPageNumber)
{
    // Typing "05" is two edits: 0 in the empty field becomes 1, then 5 makes 15. Pasting "3-4"
    // after 12 is one edit: without the dash it would make 1234, above 604, so the field keeps 12
    // and takes no part of the paste.
    const QList<EditCase> cases = {
        {"zero into the empty field shows 1", "", EditCase::typing, "0", "1"},
        {"a third digit making 605 is refused", "60", EditCase::typing, "5", "60"},
        {"a third digit making 609 is refused", "60", EditCase::typing, "9", "60"},
        {"a third digit making 604 is taken", "60", EditCase::typing, "4", "604"},
        {"letters are dropped", "", EditCase::typing, "1a2", "12"},
        {"typed zero then five", "", EditCase::typing, "05", "15"},
        {"a pasted number with a space", "", EditCase::pasting, "5 9", "59"},
        {"a paste making a number above 604 is refused", "12", EditCase::pasting, "3-4", "12"},
        {"a paste too long for any integer is refused", "", EditCase::pasting, "99999999999999999999999", ""},
        {"Arabic-Indic digits become Latin ones", "", EditCase::typing, "٣٠٢", "302"},
        {"Persian digits become Latin ones", "", EditCase::pasting, "۴۵", "45"},
        {"an Arabic-Indic digit making 605 is refused", "60", EditCase::typing, "٥", "60"},
        {"Arabic-Indic zero into the empty field shows 1", "", EditCase::typing, "٠", "1"},
    };
    GoToPageDialog *dialog = open();
    ASSERT_NE(dialog, nullptr);
    for (const EditCase &c : cases) {
        // One dialog serves all the cases, so the text left by the case before is replaced here.
        // The expected results count on the input landing after this text.
        dialog->field()->setText(c.before);
        if (c.how == EditCase::typing)
            type(c.input);
        else
            paste(c.input);
        EXPECT_EQ(dialog->field()->text(), c.after) << c.name;
        // After a refused edit this holds only if the text put in by setText has reached the app
        // state as well.
        EXPECT_EQ(rig.app->appState().pageText, c.after) << c.name;
    }
}

TEST_F(GoToPageDialogTest, IsRightToLeftWithTheHintAndTheMarginsAndTakesTheFocus)
{
    GoToPageDialog *dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(dialog->field()->placeholderText(), QStringLiteral("الصفحة"));
    // The hint is drawn in the empty field although it has the focus.
    ASSERT_TRUE(dialog->field()->text().isEmpty());
    // The property checked above tells which hint is set, not that it is painted, so the field is
    // pictured with and without it and the two images must differ.
    const QImage withHint = dialog->field()->grab().toImage();
    dialog->field()->setPlaceholderText(QString());
    EXPECT_NE(dialog->field()->grab().toImage(), withHint) << "the hint is not drawn";
    dialog->field()->setPlaceholderText(QStringLiteral("الصفحة"));
    EXPECT_EQ(dialog->field()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(dialog->goButton()->text(), QStringLiteral("اذهب"));
    EXPECT_TRUE(dialog->field()->hasFocus());
    const QRect field = dialog->field()->geometry();
    EXPECT_EQ(field.left(), 50);
    // QRect::right() is left + width - 1, hence the extra 1: in a panel 300 wide, a field from 50
    // to 249 leaves 300 - 249 - 1 = 50.
    EXPECT_EQ(dialog->panel()->width() - field.right() - 1, 50);
    EXPECT_EQ(field.top(), 16);
}

TEST_F(GoToPageDialogTest, EnterGoesToThePageTypedAndClearsTheText)
{
    open();
    type("604");
    QTest::keyClick(rig.app->goToPageDialog()->field(), Qt::Key_Return);
    EXPECT_EVENTUALLY_EQ(rig.app->goToPageDialog(), nullptr);
    EXPECT_EVENTUALLY_EQ(rig.setting.page, 603);
    EXPECT_EVENTUALLY_EQ(rig.pager().currentPage(), 603);
    EXPECT_EQ(rig.app->appState().pageText, QString());
}

TEST_F(GoToPageDialogTest, AnArabicIndicNumberGoesToItsPage)
{
    open();
    type(QStringLiteral("٣٠٢"));
    QTest::keyClick(rig.app->goToPageDialog()->field(), Qt::Key_Return);
    EXPECT_EVENTUALLY_EQ(rig.pager().currentPage(), 301);
    EXPECT_EQ(rig.setting.page, 301);
}

TEST_F(GoToPageDialogTest, GoWithAnEmptyFieldClosesAndStaysOnThePage)
{
    GoToPageDialog *dialog = open();
    QTest::mouseClick(dialog->goButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY_EQ(rig.app->goToPageDialog(), nullptr);
    ScreenRig::settle();
    EXPECT_EQ(rig.setting.page, 5);
    EXPECT_EQ(rig.pager().currentPage(), 5);
}

TEST_F(GoToPageDialogTest, AClickOutsideKeepsTheTextForTheNextOpening)
{
    GoToPageDialog *dialog = open();
    type("12");
    // The dialog widget extends beyond its panel, so a click near its own corner counts as a click
    // outside.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EVENTUALLY_EQ(rig.app->goToPageDialog(), nullptr);
    ScreenRig::settle();
    EXPECT_EQ(rig.setting.page, 5);

    // The second opening must start from the kept text. Go then leads from 12 to index 11 and
    // clears it.
    dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->field()->text(), "12");
    QTest::mouseClick(dialog->goButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY_EQ(rig.setting.page, 11);
    EXPECT_EVENTUALLY_EQ(rig.pager().currentPage(), 11);
    EXPECT_EQ(rig.app->appState().pageText, QString());
}

TEST_F(GoToPageDialogTest, KeysStayInTheDialogAndEscapeClosesIt)
{
    open();
    type("7");
    // The spy starts before the keys are sent, so a page change reported at once would be counted
    // too.
    QSignalSpy pageReports(&rig.pager(), &QuranPageView::pageChanged);
    QTest::keyClick(rig.app->goToPageDialog()->field(), Qt::Key_PageDown);
    QTest::keyClick(rig.app->goToPageDialog()->field(), Qt::Key_Home);
    // The pager would report a page within a turn's time.
    EXPECT_FALSE(pageReports.wait(QuranPageView::kTurnMilliseconds + 50));
    EXPECT_EQ(rig.pager().currentPage(), 5);
    QTest::keyClick(rig.app->goToPageDialog()->field(), Qt::Key_Escape);
    EXPECT_EVENTUALLY_EQ(rig.app->goToPageDialog(), nullptr);
    ScreenRig::settle();
    EXPECT_EQ(rig.app->appState().pageText, "7");
    EXPECT_EQ(rig.setting.page, 5);
}

} // namespace
} // namespace lumara
