#include "pager_fixture.h"

#include <QTest>
#include <functional>

namespace lumara {
namespace {

// What the pager tells whoever follows it: every page change, every new page width once its
// size has settled, every rebuild. Each report is recorded as "page N", "size W" (the page
// width when it came) or "rebuilt".
class PagerSignalsTest : public PagerFixture {
protected:
    void SetUp() override
    {
        PagerFixture::SetUp();
        setting.page = 10;
        follow(std::make_unique<QuranPageView>(setting, state, dir.path()));
        view->resize(kWidth, kHeight);
        // As the page loads do: the width is asked before the first layout.
        EXPECT_EQ(view->pageWidth(), double(kWidth));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        ASSERT_TRUE(waitForImages());
    }

    void follow(std::unique_ptr<QuranPageView> made)
    {
        view = std::move(made);
        QObject::connect(view.get(), &QuranPageView::pageChanged, &listening,
                         [this](int page) { reports << QStringLiteral("page %1").arg(page); });
        QObject::connect(view.get(), &QuranPageView::sizeSettled, &listening,
                         [this] { reports << QStringLiteral("size %1").arg(view->pageWidth()); });
        QObject::connect(view.get(), &QuranPageView::rebuilt, &listening,
                         [this] { reports << QStringLiteral("rebuilt"); });
    }

    // Whether more than `count` reports come within a few settling times.
    bool moreReportsThan(qsizetype count)
    {
        return QTest::qWaitFor([&] { return reports.size() > count; }, 3 * QuranPageView::kResizeSettleMilliseconds);
    }

    QStringList reports;
    QObject listening;
};

TEST_F(PagerSignalsTest, TheFirstLayoutAtTheWidthAskedBeforeReportsNothing)
{
    EXPECT_FALSE(moreReportsThan(0)) << reports.join(", ").toStdString();
}

TEST_F(PagerSignalsTest, AFirstLayoutNarrowerThanTheWidthAskedBeforeReportsItsSize)
{
    // The pager inside a window, its width asked before it was laid out: the window's width.
    view.reset();
    QWidget window;
    window.resize(kWidth, kHeight);
    follow(std::make_unique<QuranPageView>(setting, state, dir.path(), &window));
    EXPECT_EQ(view->pageWidth(), double(kWidth));

    view->setGeometry(0, 0, 150, kHeight); // the window keeps a margin beside the pages
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !reports.isEmpty(); }, 1000));
    EXPECT_EQ(reports, QStringList {"size 150"});
    view.reset(); // before its window
}

TEST_F(PagerSignalsTest, ADragReportsTheNewPageAsItPassesHalfway)
{
    press({100, 200});
    moveTo({160, 200});
    moveTo({220, 200});
    EXPECT_EQ(reports, QStringList {"page 11"}) << "reported before the release";
    release({220, 200});
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->scrollPosition() == 11.0; }, 2000));

    EXPECT_EQ(view->currentPage(), 11);
    EXPECT_FALSE(moreReportsThan(1)) << "settling on the page reports it no second time";
}

TEST_F(PagerSignalsTest, AResizeIsReportedOnceItsSizeSettles)
{
    for (int width : {190, 180, 170})
        view->resize(width, kHeight);
    EXPECT_TRUE(reports.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !reports.isEmpty(); }, 1000));
    // One report for the three sizes: no second one after the size has settled again.
    EXPECT_FALSE(moreReportsThan(1));
    EXPECT_EQ(reports, QStringList {"size 170"});
}

TEST_F(PagerSignalsTest, ARebuildIsReported)
{
    setting.reading = "warsh";
    view->rebuild();
    EXPECT_EQ(reports, QStringList {"rebuilt"});
}

TEST_F(PagerSignalsTest, EveryNewPageWidthIsReportedWithThePageKept)
{
    const struct {
        const char *name;
        std::function<void()> change;
        QString report;
    } cases[] = {
        {"zoomed twice", [this] { view->setZoom(2.0); }, QStringLiteral("size %1").arg(2 * kWidth)},
        {"whole pages in a wide window: a spread of two 250 wide",
         [this] {
             setting.viewFit = ViewFit::page;
             view->resize(800, kHeight);
         },
         "size 250"},
        {"back to the window's width", [this] { setting.viewFit = ViewFit::width; }, "size 800"},
    };
    for (const auto &c : cases) {
        const qsizetype before = reports.size();
        c.change();
        ASSERT_TRUE(QTest::qWaitFor([&] { return reports.size() == before + 1; }, 2000)) << c.name;
        EXPECT_EQ(reports.last(), c.report) << c.name;
    }
    EXPECT_EQ(view->currentPage(), 10);
}

} // namespace
} // namespace lumara
