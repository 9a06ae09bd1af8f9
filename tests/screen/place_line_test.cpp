// The top bar's line that says where the reader is, at every window size, and the verse named
// when the pointer rests on it.
#include "screen_rig.h"
#include "tiny_book.h"

#include "reader/pages/highlight_overlay.h"
#include "reader/pages/page_item.h"
#include "reader/pages/quran_page_view.h"
#include "reader/screen/place_line.h"
#include "reader/screen/reader_places.h"
#include "reader/screen/top_bar.h"

#include <QFontInfo>
#include <QHelpEvent>
#include <QToolTip>
#include <gtest/gtest.h>

namespace lumara {
namespace {

QString arabic(const char16_t *text)
{
    return QString::fromUtf16(text);
}

TEST(PlaceLine, SaysThePlaceInFullOrBrief)
{
    const PagePlace place {{arabic(u"الفاتحة"), arabic(u"البقرة")}, {1, 1, 4}, DivisionKind::quarter, 10};
    EXPECT_EQ(
        placePieces(place, false),
        QStringList({arabic(u"الفاتحة، البقرة"), arabic(u"الجزء ١"), arabic(u"الحزب ١، الربع ٤"), arabic(u"ص ١٠")}));
    EXPECT_EQ(placePieces(place, true),
              QStringList({arabic(u"الفاتحة، البقرة"), arabic(u"ج ١"), arabic(u"ح ١ ر ٤"), arabic(u"ص ١٠")}));
    // A print in eighths; a reading without its table says chapters and page only.
    EXPECT_EQ(divisionText({2, 3, 7}, DivisionKind::eighth), arabic(u"الحزب ٣، الثمن ٧"));
    EXPECT_EQ(placePieces({{arabic(u"البقرة")}, {}, DivisionKind::quarter, 10}, false),
              QStringList({arabic(u"البقرة"), arabic(u"ص ١٠")}));
}

struct WindowCase {
    const char *name;
    QSize size;
    ViewFit fit;
    bool whole; // the window is wide enough for the whole line
};

// Page 10 (index 9) in the fourth quarter of hizb 1; the line stays at least 11 points, inside
// the top bar above the page, never cut: brief in a narrow window, whole in a wide one.
TEST(PlaceLine, ReadableAtEveryWindowSize)
{
    const WindowCase cases[] = {
        {"portrait, fit width", {ScreenRig::kWidth, ScreenRig::kHeight}, ViewFit::width, false},
        {"smallest", {}, ViewFit::width, false},
        {"spread", {1600, 900}, ViewFit::page, true},
        {"landscape, fit width", {1200, 700}, ViewFit::width, true},
    };
    for (const WindowCase &c : cases) {
        ScreenRig rig(9, c.fit, c.size.isEmpty() ? ScreenRig().app->minimumSizeHint() : c.size);
        TopBar *bar = rig.app->topBar();
        PlaceLine *line = bar->placeLine();
        ASSERT_TRUE(line->isVisible()) << c.name;
        EXPECT_GE(QFontInfo(line->font()).pointSizeF(), 11.0) << c.name;
        const QString text = line->shownText();
        EXPECT_TRUE(text.endsWith(arabic(u"ص ١٠"))) << c.name << ": " << text.toStdString();
        for (const QString &row : text.split(u'\n'))
            EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(row), line->width()) << c.name;
        EXPECT_TRUE(bar->rect().contains(line->geometry())) << c.name;
        EXPECT_EQ(text.contains(arabic(u"الحزب ١، الربع ٤")), c.whole) << c.name << ": " << text.toStdString();
    }
}

TEST(PlaceLine, FollowsThePage)
{
    ScreenRig rig(9);
    PlaceLine *line = rig.app->topBar()->placeLine();
    rig.pager().turnForward();
    ASSERT_TRUE(ScreenRig::waitFor([&] { return line->accessibleName().contains(arabic(u"ص ١١")); }));
    EXPECT_TRUE(line->accessibleName().contains(arabic(u"الحزب ٢، الربع ١"))) << line->accessibleName().toStdString();
    EXPECT_TRUE(rig.app->window()->windowTitle().contains(arabic(u"ص ١١")));
}

// The pointer resting on the first word of 2:1 on page 6 (its box 600..900 across, 0..50 down
// in the page's 1000 units) names the verse; resting beside the words names nothing.
TEST(PlaceLine, ThePointerRestingOnAVerseNamesIt)
{
    ScreenRig rig(5);
    ASSERT_TRUE(rig.waitForPageImage());
    PageItem *item = rig.pager().pageItem(5);
    ASSERT_NE(item, nullptr);
    const double scale = item->overlay()->width() / 1000.0;
    const auto restAt = [&](QPointF reference) {
        const QPoint global = item->overlay()->mapToGlobal((reference * scale).toPoint());
        QHelpEvent event(QEvent::ToolTip, rig.pager().mapFromGlobal(global), global);
        QCoreApplication::sendEvent(&rig.pager(), &event);
    };
    restAt({750, 25});
    EXPECT_EQ(QToolTip::text(), arabic(u"سورة البقرة، الآية ١"));
    restAt({750, 75});
    EXPECT_EQ(QToolTip::text(), arabic(u"سورة البقرة، الآية ٢"));
    restAt({500, 1000});
    EXPECT_TRUE(ScreenRig::waitFor([] { return !QToolTip::isVisible(); }));
}

} // namespace
} // namespace lumara
