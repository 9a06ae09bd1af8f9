// The reader with whole pages in a window wider than tall: a facing-page spread, recitation
// carrying across it, a long press on either page, and the view fit kept between runs.
#include "screen_rig.h"
#include "tiny_book.h"

#include "support/wait_for.h"

#include "reader/pages/page_item.h"
#include "reader/platform/preferences_store.h"
#include "reader/screen/bar_button.h"
#include "reader/screen/keyboard_shortcuts.h"
#include "reader/screen/top_bar.h"
#include "reader/start/saved_page.h"
#include "reader/start/reader_root.h"
#include "reader/start/start_view.h"

#include <QGuiApplication>
#include <QSettings>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

namespace lumara {
namespace {

// 1600 x 900: the tiny book's 400 x 600 pages are drawn 525 wide between the bars (a spread
// wants at least 450 for each page), the right page from x 800, the left one from x 275, their
// images from y 56.
constexpr QSize kWide(1600, 900);
constexpr double kScale = 525.0 / TinyBook::kPageWidth;

// Whole pages take the book's shape from its first picture, rendered on another thread; until
// then the view assumes the printed mushaf's (1.62, drawing the tiny book's pages 486 wide).
// Waits for that picture and for the current page's verse regions made at the width it sets.
bool waitForTheBooksShape(const ScreenRig &rig)
{
    return rig.waitForPageImage() && ScreenRig::waitFor([&] {
               return !rig.state.locations.isEmpty()
                   && rig.state.locations.first().boundingRect().width() == rig.pager().pageWidth();
           });
}

// Plays entry `entry` of the current page to its end.
void reciteToTheEndOf(ScreenRig &rig, int entry)
{
    awaitTask(rig.app->appState().recitation().updateLocationAndSeek(entry));
    awaitTask(rig.app->appState().recitation().play());
    ScreenRig::settle();
    rig.fake->finishCurrent();
}

TEST(SpreadTest, RecitationCarriesFromTheRightPageToTheLeftOneThenToTheNextSpread)
{
    ScreenRig rig(10, ViewFit::page, kWide);
    ASSERT_TRUE(waitForTheBooksShape(rig));
    ASSERT_TRUE(rig.pager().arrangement().spread);
    ASSERT_EQ(rig.pager().scrollPosition(), 5.0);
    EXPECT_EQ(rig.pager().pageWidth(), 525.0)
        << "pager " << rig.pager().width() << "x" << rig.pager().height() << " window " << rig.app->width() << "x"
        << rig.app->height() << " aspect " << rig.pager().pageItem(10)->imageRect().height() / 525.0;

    // The end of the right page: the left page becomes current, the view does not move.
    reciteToTheEndOf(rig, TinyBook::kEntriesPerPage - 1);
    ASSERT_TRUE(ScreenRig::waitFor([&] { return rig.setting.page == 11 && rig.state.locationIndex.value() == 0; }));
    EXPECT_EQ(rig.pager().scrollPosition(), 5.0);
    EXPECT_FALSE(
        ScreenRig::waitFor([&] { return rig.pager().scrollPosition() != 5.0; }, QuranPageView::kTurnMilliseconds + 50));
    EXPECT_TRUE(rig.player().playing());
    // Its regions are made at the width the page is drawn at.
    EXPECT_EQ(rig.state.locations.first().boundingRect().width(), 525.0);

    // The end of the left page turns to the next spread, onto its right page.
    reciteToTheEndOf(rig, TinyBook::kEntriesPerPage - 1);
    ASSERT_TRUE(ScreenRig::waitFor([&] { return rig.pager().scrollPosition() == 6.0; }));
    EXPECT_EQ(rig.setting.page, 12);
    EXPECT_TRUE(ScreenRig::waitFor([&] { return rig.state.locationIndex.value() == 0 && rig.player().playing(); }));
}

TEST(SpreadTest, ALongPressOnTheLeftPageMakesItCurrentAndRecitesFromThere)
{
    QGuiApplication::styleHints()->setMousePressAndHoldInterval(150);
    ScreenRig rig(10, ViewFit::page, kWide);
    ASSERT_TRUE(waitForTheBooksShape(rig));
    const PageItem *left = rig.pager().pageItem(11);
    ASSERT_NE(left, nullptr);
    ASSERT_EQ(left->geometry().x(), 275);
    const QPoint onEntry5 =
        left->geometry().topLeft() + left->imageRect().topLeft() + QPoint(100, int(TinyBook::entryY(5) * kScale));

    QTest::mousePress(&rig.pager(), Qt::LeftButton, {}, onEntry5);
    const bool recited = ScreenRig::waitFor(
        [&] { return rig.setting.page == 11 && rig.state.locationIndex.value() == 5 && rig.player().playing(); });
    QTest::mouseRelease(&rig.pager(), Qt::LeftButton, {}, onEntry5);
    ASSERT_TRUE(recited) << "page " << rig.setting.page << ", entry " << rig.state.locationIndex.value();
    EXPECT_EQ(rig.pager().currentPage(), 11);
    EXPECT_EQ(rig.pager().scrollPosition(), 5.0);
    EXPECT_EQ(rig.player().currentIndex(), 5);
    ScreenRig::settle();
    EXPECT_EQ(rig.state.locationIndex.value(), 5); // the page's own alignment did not move it
}

TEST(SpreadTest, KeysTurnWholeSpreadsAndChooseTheFit)
{
    ScreenRig rig(11, ViewFit::width, kWide);
    EXPECT_FALSE(rig.pager().arrangement().spread);
    QTest::keyClick(rig.app.get(), Qt::Key_P);
    EXPECT_EQ(rig.setting.viewFit, ViewFit::page);
    ASSERT_TRUE(rig.pager().arrangement().spread);
    EXPECT_EQ(rig.app->topBar()->viewFitButton()->toolTip(), shortcutToolTip(ReaderCommand::fitWidth));
    EXPECT_EQ(rig.pager().currentPage(), 11);

    QTest::keyClick(rig.app.get(), Qt::Key_Left);
    ASSERT_TRUE(ScreenRig::waitFor([&] { return rig.pager().scrollPosition() == 6.0; }));
    EXPECT_EQ(rig.setting.page, 12);

    QTest::keyClick(rig.app.get(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(rig.pager().zoom(), QuranPageView::kZoomStep);
    QTest::keyClick(rig.app.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(rig.pager().zoom(), 1.0);

    rig.app->topBar()->viewFitButton()->click();
    EXPECT_EQ(rig.setting.viewFit, ViewFit::width);
    EXPECT_EQ(rig.app->topBar()->viewFitButton()->toolTip(), shortcutToolTip(ReaderCommand::fitPage));
    QTest::keyClick(rig.app.get(), Qt::Key_W);
    EXPECT_EQ(rig.setting.viewFit, ViewFit::width);
    EXPECT_EQ(rig.setting.page, 12);
}

class ViewFitPreferenceTest : public ::testing::Test {
protected:
    void store(const QVariant &fit)
    {
        QFile::remove(preferences.file());
        QSettings settings(preferences.file(), QSettings::IniFormat);
        if (fit.isValid())
            settings.setValue(QStringLiteral("view/fit"), fit);
        settings.sync();
        PreferencesStore::resetShared();
    }

    QVariant stored() const
    {
        return QSettings(preferences.file(), QSettings::IniFormat).value(QStringLiteral("view/fit"));
    }

    testing::TemporaryPreferences preferences;
};

TEST_F(ViewFitPreferenceTest, TheSavedFitIsReadAndJunkFitsTheWidth)
{
    const struct {
        const char *name;
        QVariant stored;
        ViewFit expected;
    } cases[] = {
        {"nothing stored", QVariant(), ViewFit::width},
        {"page", QStringLiteral("page"), ViewFit::page},
        {"width", QStringLiteral("width"), ViewFit::width},
        {"junk", QStringLiteral("spread"), ViewFit::width},
        {"a number", 1, ViewFit::width},
    };
    for (const auto &c : cases) {
        store(c.stored);
        EXPECT_EQ(awaitTask(savedViewFit()), c.expected) << c.name;
    }
}

TEST_F(ViewFitPreferenceTest, AChosenFitIsSavedAndOpensTheNextStart)
{
    const auto start = [] {
        PreferencesStore::resetShared();
        ReaderEnvironment environment;
        environment.assetsFolder = TinyBook::folder();
        environment.audioBase = QStringLiteral("https://audio.test/");
        environment.createPlayer = [](const ReaderEnvironment &) {
            return std::make_unique<AudioPlayer>(std::make_unique<FakeAudioBackend>());
        };
        auto view = std::make_unique<StartView>(environment);
        view->resize(kWide);
        view->show();
        EXPECT_TRUE(ScreenRig::waitFor([&] { return view->root() != nullptr; }));
        ScreenRig::settle();
        return view;
    };
    store(QVariant());
    {
        const auto view = start();
        EXPECT_EQ(view->root()->setting().viewFit, ViewFit::width);
        view->root()->app().topBar()->viewFitButton()->click();
        EXPECT_TRUE(ScreenRig::waitFor([&] { return stored() == QStringLiteral("page"); }));
    }
    const auto view = start();
    EXPECT_EQ(view->root()->setting().viewFit, ViewFit::page);
    EXPECT_TRUE(view->root()->app().pager().arrangement().spread);
    EXPECT_EQ(view->root()->app().topBar()->viewFitButton()->toolTip(), shortcutToolTip(ReaderCommand::fitWidth));
}

} // namespace
} // namespace lumara
