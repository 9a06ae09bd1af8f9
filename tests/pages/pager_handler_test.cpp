/*
 * Drives a pager through a real PageChangeHandler and VerseLocationLoader, with small location
 * files in a temporary folder. A page change, a new page width or a rebuild leads to a load; the
 * loader fills state.locations for the pager's width and runs the re-alignment hook, which records
 * the restart value and entry count in loads. The tests compare that list and the width of the
 * first region. A load may finish after the call that caused it, so they wait before comparing.
 */
#include "pager_fixture.h"

#include "fake_audio_backend.h"
#include "support/eventually.h"
#include "support/temporary_preferences.h"
#include "support/wait_for.h"

#include "reader/pages/page_change_handler.h"
#include "reader/pages/verse_location_loader.h"
#include "reader/platform/asset_reader.h"
#include "reader/platform/audio/audio_player.h"
#include "reader/platform/detached.h"
#include "reader/platform/preferences_store.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>

namespace lumara {
namespace {

// The pager wired to the real page-change handler; the loader's re-alignment records each
// load's restart value and the number of entries it found (page index p has p + 1 entries).
class PagerHandlerTest : public PagerFixture {
protected:
    // The order matters: the files and the hook must be in place before the first load, and the
    // view too, because the loader asks it for the page width.
    void SetUp() override
    {
        PagerFixture::SetUp();
        QDir(dir.path()).mkpath("db");
        for (int pageIndex : {9, 10, 11, 12}) {
            QString text;
            // Page index 10 gets entries 0 to 10, so 11 lines; the differing counts let a test
            // tell from a recorded load which page was read.
            for (int entry = 0; entry <= pageIndex; ++entry)
                text += QStringLiteral("%1\u00f62\u00f6100,160-0,%2,100,2\n").arg(entry + 1).arg(2 * entry);
            QFile file(QDir(dir.path()).filePath(VerseLocationLoader::pathForPage(pageIndex)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
        }
        QObject::connect(
            &UnhandledErrorReporter::instance(), &UnhandledErrorReporter::reported, &listening,
            [this](const QString &operation, const QString &error) { errors << operation + ": " + error; });
        loader.setRealignment([this](PageLoad load) -> QCoro::Task<> {
            loads.append({load.restart, state.entryCount()});
            co_return;
        });

        setting.page = 10;
        view = std::make_unique<QuranPageView>(setting, state, dir.path());
        view->resize(kWidth, kHeight);
        view->setPageChangeHandler(&handler);
        // As the screen does: the first load starts with the pager, before its first layout.
        testing::waitFor(
            loader.readFile(VerseLocationLoader::pathForPage(setting.page), PlayerRestart::carryRecitationOver));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        ASSERT_TRUE(waitForImages());
    }

    // The base teardown runs first, so an error reported during it fails the test too; a test that
    // expects an error clears the list itself.
    void TearDown() override
    {
        PagerFixture::TearDown();
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }

    static std::optional<std::int64_t> savedPage()
    {
        return testing::waitFor(PreferencesStore::open())->intValue("page");
    }

    using Load = std::pair<PlayerRestart, int>;

    testing::TemporaryPreferences preferences;
    AudioPlayer player {std::make_unique<FakeAudioBackend>()};
    AssetReader assets {dir.path()};
    // The width is asked through view at the time of the call, so a replaced view is picked up;
    // view must not be null then.
    VerseLocationLoader loader {state, assets, [this] {
                                    return view->pageWidth();
                                }};
    PageChangeHandler handler {setting, loader};
    QList<Load> loads;
    QStringList errors;
    // Context object of the error connection. As the last member it is destroyed first, which
    // disconnects the lambda before errors is gone.
    QObject listening;
};

TEST_F(PagerHandlerTest, TheFirstLoadAndLayoutUseTheWindowWidthAndReloadNothing)
{
    // A reload would follow the first layout once its size had settled.
    EXPECT_FALSE(QTest::qWaitFor([this] { return loads.size() > 1; }, 3 * QuranPageView::kResizeSettleMilliseconds));
    EXPECT_EQ(loads, (QList<Load> {{PlayerRestart::carryRecitationOver, 11}}));
    ASSERT_FALSE(state.locations.isEmpty());
    // The page's 100 units are drawn 200 pixels wide, a factor of 2, so a height of 2 units
    // becomes 4 pixels.
    EXPECT_EQ(state.locations.first().boundingRect(), QRectF(0, 0, kWidth, 4));
}

TEST_F(PagerHandlerTest, AFirstLayoutNarrowerThanTheWindowReloadsForItsWidth)
{
    // The pager inside a window, loaded before it was laid out: the window's width was used.
    view.reset();
    loads.clear();
    QWidget window;
    window.resize(kWidth, kHeight);
    view = std::make_unique<QuranPageView>(setting, state, dir.path(), &window);
    view->setPageChangeHandler(&handler);
    testing::waitFor(
        loader.readFile(VerseLocationLoader::pathForPage(setting.page), PlayerRestart::carryRecitationOver));
    EXPECT_EQ(state.locations.first().boundingRect().width(), double(kWidth));

    view->setGeometry(0, 0, 150, kHeight); // the window keeps a margin beside the pages
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return loads.size() == 2; }, 1000));
    EXPECT_EQ(loads.last(), (Load {PlayerRestart::keepPlaylistRestartVerse, 11}));
    EXPECT_EQ(state.locations.first().boundingRect().width(), 150.0);
    // The window is the view's parent and would delete it as well; deleting it here first takes it
    // out of the window's children.
    view.reset(); // before its window
}

TEST_F(PagerHandlerTest, APageChangeSavesThePageAndLoadsItsEntries)
{
    // A drag of 120 of 200 pixels puts the scroll position at 10.6, past halfway, and with every
    // stamp at 0 the release settles by position alone.
    press({100, 200});
    moveTo({160, 200});
    moveTo({220, 200});
    // Reported halfway through the drag: the handler already took the page.
    EXPECT_EQ(setting.page, 11);
    release({220, 200});
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->scrollPosition() == 11.0; }, 2000));

    EXPECT_EQ(view->currentPage(), 11);
    EXPECT_EVENTUALLY_EQ(savedPage(), 11);
    EXPECT_EVENTUALLY_EQ(loads.last(), (Load {PlayerRestart::carryRecitationOver, 12}));
}

// Each of the three page changes must still load its entries although the page cannot be saved.
TEST_F(PagerHandlerTest, APreferencesFileThatCannotBeUsedIsReportedOnceNotOnEveryPageTurn)
{
    ASSERT_TRUE(QDir().mkpath(preferences.file())); // a folder where the file belongs
    loads.clear();
    for (const int page : {11, 12, 11}) {
        handler.pageChanged(page);
        // While loads is empty, value(0) gives a default pair instead of reading past the end, and
        // its count of 0 cannot equal page + 1.
        ASSERT_EVENTUALLY_EQ(loads.value(0), (Load {PlayerRestart::carryRecitationOver, page + 1}));
        loads.clear();
    }
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors.first().contains("is not a regular file")) << errors.first().toStdString();
    errors.clear();
}

TEST_F(PagerHandlerTest, AResizeReloadsTheCurrentPageOnceItsSizeSettles)
{
    loads.clear();
    for (int width : {190, 180, 170})
        view->resize(width, kHeight);
    EXPECT_TRUE(loads.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !loads.isEmpty(); }, 1000));
    // One reload for the three sizes: no second one after the size has settled again.
    EXPECT_FALSE(QTest::qWaitFor([this] { return loads.size() > 1; }, 3 * QuranPageView::kResizeSettleMilliseconds));
    EXPECT_EQ(loads, (QList<Load> {{PlayerRestart::keepPlaylistRestartVerse, 11}}));
    EXPECT_EQ(state.locations.first().boundingRect().width(), 170.0);
}

// With "warsh" set, a rebuild loads nothing and leaves readingPending true; with "hafs" it loads
// page index 10 again and the flag is cleared.
TEST_F(PagerHandlerTest, ARebuildAppliesAPendingReturnToHafsOnly)
{
    loads.clear();
    setting.readingPending = true;
    setting.reading = "warsh";
    view->rebuild();
    testing::runQueued();
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_TRUE(setting.readingPending);

    setting.reading = "hafs";
    view->rebuild();
    EXPECT_EVENTUALLY_EQ(loads, (QList<Load> {{PlayerRestart::rebuildAtFirstVerse, 11}}));
    EXPECT_FALSE(setting.readingPending);
}

// The cases share one pager and each starts from what the previous one left, so their order
// matters.
TEST_F(PagerHandlerTest, RegionsAreRemadeAtTheWidthPagesAreDrawnAt)
{
    const struct {
        const char *name;
        std::function<void()> change;
        double regionWidth;
    } cases[] = {
        {"zoomed twice", [this] { view->setZoom(2.0); }, 2.0 * kWidth},
        {"whole pages in a wide window: a spread of two 250 wide",
         [this] {
             // A page 160 units high fitted to 400 pixels has a scale of 2.5, which makes its 100
             // units 250 pixels wide; two such pages take 500 of the 800.
             view->setViewFit(ViewFit::page);
             view->resize(800, kHeight);
         },
         250.0},
        {"back to the window's width", [this] { view->setViewFit(ViewFit::width); }, 800.0},
    };
    for (const auto &c : cases) {
        const qsizetype before = loads.size();
        c.change();
        // Exactly one more load is expected, even where the fit and the size change together.
        ASSERT_TRUE(QTest::qWaitFor([&] { return loads.size() == before + 1; }, 2000)) << c.name;
        EXPECT_EQ(loads.last(), (Load {PlayerRestart::keepPlaylistRestartVerse, 11})) << c.name;
        EXPECT_EQ(state.locations.first().boundingRect().width(), c.regionWidth) << c.name;
    }
    EXPECT_EQ(setting.page, 10); // the current page stayed
}

} // namespace
} // namespace lumara
