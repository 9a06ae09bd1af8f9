// The masks of hide and test over the typeset pages of the build's assets: every word's ink is
// covered, by day and at night, fitted to the width, zoomed and in a spread, while the ink
// that is no word (verse-end marks, the frame) stays.
#include "reader/pages/page_item.h"
#include "reader/pages/quran_page_view.h"
#include "reader/pages/word_mask_layer.h"
#include "reader/pages/word_masks.h"
#include "reader/search/search_index.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace lumara {
namespace {

// The colours behind the page by day and at night, as the screen paints them.
const QColor kDayBackground = QColor::fromRgba(0xFFFFFFF2);
const QColor kNightBackground = QColor::fromRgba(0xFF000000);

const SearchIndex &hafsIndex()
{
    static const SearchIndex index =
        SearchIndex::load(QDir(qEnvironmentVariable("LUMARA_ASSETS")).filePath(SearchIndex::assetPath("hafs")));
    return index;
}

QList<QRect> wordBoxes(int pageIndex)
{
    QList<QRect> boxes;
    for (const PageWordBox &word : hafsIndex().wordsOnPage(pageIndex + 1))
        boxes.append(word.box);
    return boxes;
}

bool isInk(QRgb pixel, const QColor &background)
{
    constexpr int kTolerance = 24;
    return qAbs(qRed(pixel) - background.red()) > kTolerance || qAbs(qGreen(pixel) - background.green()) > kTolerance
        || qAbs(qBlue(pixel) - background.blue()) > kTolerance;
}

struct MaskCase {
    const char *name;
    int page; // index
    bool night;
    ViewFit fit;
    double zoom;
    QSize window;
};

class WordMaskTest : public ::testing::TestWithParam<MaskCase> { };

// Ink left beside a covered word, on its line, within this many device pixels is a part of the
// word that shows; the verse-end marks stand further off. Up and down a box spans its line's
// band, which holds the line's ink; beyond it begins the next line or a chapter's title.
constexpr int kNearby = 3;

TEST_P(WordMaskTest, EveryWordsInkIsCoveredAndTheRestStays)
{
    const MaskCase &c = GetParam();
    Setting setting;
    setting.page = c.page;
    setting.nightMode = c.night;
    setting.viewFit = c.fit;
    ReaderState state;
    const QColor background = c.night ? kNightBackground : kDayBackground;
    WordMasks masks;
    QuranPageView view(setting, state, qEnvironmentVariable("LUMARA_ASSETS"));
    view.setWordMasks(masks);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, background);
    view.setPalette(palette);
    view.setAutoFillBackground(true);
    view.resize(c.window);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setZoom(c.zoom);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.imagesReady(); }, 20000));

    const auto grab = [&] {
        QApplication::processEvents();
        return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage open = grab();
    masks.cover(wordBoxes, background);
    const QImage covered = grab();
    const double ratio = covered.devicePixelRatio();

    // The covered areas, in the grab's pixels, of every page in view.
    QList<QRect> areas;
    const int slot = view.currentSlot();
    for (int pageIndex = view.arrangement().firstPageOf(slot); pageIndex <= view.arrangement().lastPageOf(slot);
         ++pageIndex) {
        const PageItem *item = view.pageItem(pageIndex);
        ASSERT_NE(item, nullptr) << c.name << " page " << pageIndex;
        const WordMaskLayer *layer = item->maskLayer();
        ASSERT_NE(layer, nullptr);
        const QList<QRectF> pageAreas = layer->coveredAreas();
        ASSERT_EQ(pageAreas.size(), wordBoxes(pageIndex).size()) << c.name;
        const QPointF origin = layer->mapTo(&view, QPoint(0, 0));
        for (const QRectF &area : pageAreas)
            areas.append(QRectF((area.topLeft() + origin) * ratio, area.size() * ratio).toAlignedRect());
    }
    ASSERT_FALSE(areas.isEmpty());
    // Just beyond (to the left of) each verse's last word stands its verse-end mark.
    QList<QRect> verseEnds;
    for (int pageIndex = view.arrangement().firstPageOf(slot); pageIndex <= view.arrangement().lastPageOf(slot);
         ++pageIndex) {
        const QPointF origin = view.pageItem(pageIndex)->maskLayer()->mapTo(&view, QPoint(0, 0));
        const double scale = view.pageItem(pageIndex)->maskLayer()->width() / WordMasks::kReferenceWidth;
        for (const IndexedVerse &verse : hafsIndex().verses()) {
            const WordBox &last = verse.boxes.back();
            if (last.page != pageIndex + 1)
                continue;
            constexpr int kMarkWidth = 40;
            const QRectF mark(last.box.left() - kMarkWidth, last.box.top(), kMarkWidth, last.box.height());
            verseEnds.append(
                QRectF((mark.topLeft() * scale + origin) * ratio, mark.size() * scale * ratio).toAlignedRect());
        }
    }

    QImage near(covered.size(), QImage::Format_Grayscale8);
    near.fill(0);
    long wordInk = 0;
    for (const QRect &area : std::as_const(areas)) {
        const QRect inView = area & covered.rect();
        for (int y = inView.top(); y <= inView.bottom(); ++y) {
            for (int x = inView.left(); x <= inView.right(); ++x) {
                wordInk += isInk(open.pixel(x, y), background);
                ASSERT_FALSE(isInk(covered.pixel(x, y), background))
                    << c.name << ": ink under a mask at " << x << "," << y;
            }
        }
        const QRect around = area.adjusted(-kNearby, 0, kNearby, 0) & covered.rect();
        for (int y = around.top(); y <= around.bottom(); ++y)
            std::fill_n(near.scanLine(y) + around.left(), around.width(), uchar(1));
    }
    EXPECT_GT(wordInk, 1000) << c.name << ": the words were drawn before they were covered";

    long otherInk = 0;
    for (int y = 0; y < covered.height(); ++y) {
        for (int x = 0; x < covered.width(); ++x) {
            if (!isInk(covered.pixel(x, y), background))
                continue;
            ++otherInk;
            ASSERT_EQ(near.scanLine(y)[x], 0) << c.name << ": a word's ink shows beside its mask at " << x << "," << y;
        }
    }
    // The verse-end marks and the frame stay to find the place by.
    EXPECT_GT(otherInk, 1000) << c.name;
    for (const QRect &mark : std::as_const(verseEnds)) {
        int ink = 0;
        const QRect inView = mark & covered.rect();
        for (int y = inView.top(); y <= inView.bottom(); ++y) {
            for (int x = inView.left(); x <= inView.right(); ++x)
                ink += isInk(covered.pixel(x, y), background);
        }
        EXPECT_TRUE(inView.isEmpty() || ink > 20)
            << c.name << ": no verse-end mark left of " << mark.x() << "," << mark.y();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, WordMaskTest,
    ::testing::Values(MaskCase {"opening_day", 0, false, ViewFit::width, 1.0, {540, 900}},
                      MaskCase {"opening_night", 0, true, ViewFit::width, 1.0, {540, 900}},
                      MaskCase {"page3_day", 2, false, ViewFit::width, 1.0, {540, 900}},
                      MaskCase {"page3_night", 2, true, ViewFit::width, 1.0, {540, 900}},
                      MaskCase {"page282_zoomed_day", 281, false, ViewFit::width, 2.0, {540, 900}},
                      MaskCase {"page282_zoomed_night", 281, true, ViewFit::width, 2.0, {540, 900}},
                      MaskCase {"chapter_openings_day", 603, false, ViewFit::width, 1.0, {540, 900}},
                      MaskCase {"spread_day", 50, false, ViewFit::page, 1.0, {1200, 900}},
                      MaskCase {"spread_night", 603, true, ViewFit::page, 1.0, {1200, 900}}),
    [](const ::testing::TestParamInfo<MaskCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace lumara
