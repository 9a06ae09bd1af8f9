#pragma once

#include "reader/pages/quran_page_view.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace lumara {

// A pager over tiny generated page images in a temporary assets folder.
//
// Every page image of the readings "hafs" and "warsh" is 100 x 160 units: white, with a black
// bar across units 10..30 and, across units 140..150, a marker whose green channel is the page
// number (hafs) or 255 minus it (warsh), so a pixel tells which page is shown. The pager is
// 200 x 400 pixels: the image is drawn 200 x 320, centred with its top at y 40.
class PagerFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 400;
    static constexpr int kImageTop = 40;
    // Points of the view: on white page, on the black bar, on the marker.
    static constexpr QPoint kWhite {100, kImageTop + 120};
    static constexpr QPoint kBar {100, kImageTop + 40};
    static constexpr QPoint kMarker {100, kImageTop + 290};

    void SetUp() override;
    void TearDown() override;

    // Writes <reading>/<pageIndex + 1>.svg.
    void writePage(const QString &reading, int pageIndex);
    // Makes the pager on setting.page and shows it; its images are rendered before it returns.
    void makeView();
    // Waits until no render is on the way and the built pages show their own images.
    bool waitForImages();
    QImage grab() const;
    static QColor markerColour(const QString &reading, int pageIndex);

    // Mouse events at a position, stamped with a time in milliseconds (the pager measures a
    // drag's speed between the stamps); all at time 0, a drag has no speed and settles on the
    // nearest page.
    void press(QPointF position, quint64 timestamp = 0);
    void moveTo(QPointF position, quint64 timestamp = 0);
    void release(QPointF position, quint64 timestamp = 0);

    QTemporaryDir dir;
    Setting setting;
    ReaderState state;
    std::unique_ptr<QuranPageView> view;
};

// Whether two colours differ by at most tolerance in every channel.
bool near(QColor actual, QColor expected, int tolerance = 3);

} // namespace lumara
