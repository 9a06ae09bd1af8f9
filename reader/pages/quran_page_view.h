#pragma once

#include "reader/pages/press_tracker.h"
#include "reader/pages/page_navigator.h"

#include <QPointF>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>
#include <vector>

namespace lumara {

class PageChangeHandler;
class PageImageRenderer;
class PageItem;
class ReaderState;
struct Setting;

// The pager: the 604 mushaf pages side by side from right to left (page index 0 at the right
// end, the next page to the left of each page), one page per window width.
//
// The page is dragged with the mouse, a finger or a trackpad (horizontal wheel scrolling
// too) and settles on a whole page; recitation turns pages with a 300 ms ease-in animation
// and the menus jump without one. After every movement the scroll position is rounded to the
// nearest page; when that differs from the page reported last, the pager records it and
// reports it to the page-change handler (so a drag reports the new page as it passes the
// halfway point, before it settles). The page on each side of the visible one is built and
// its image rendered ahead. A vertical drag or wheel scrolls a page taller than the window.
class QuranPageView : public QWidget, public PageNavigator {
    Q_OBJECT

public:
    static constexpr int kTurnMilliseconds = 300;
    // A live resize is reported once the size has held still this long.
    static constexpr int kResizeSettleMilliseconds = 120;

    // assetsFolder holds <reading>/<n>.svg and db/<n>; the pager starts on the setting's page.
    QuranPageView(Setting &setting, ReaderState &state, QString assetsFolder, QWidget *parent = nullptr);

    // Receives every reported page change, every size change after the first layout (once
    // the size has settled) and every rebuild.
    void setPageChangeHandler(PageChangeHandler *handler) { _handler = handler; }

    // Moves to the page at once; reports it before returning unless it is the page shown.
    void jumpToPage(int pageIndex);
    void animateToNextPage() override;
    void animateToPreviousPage() override;
    // The screen was rebuilt (night mode, reading): draws the built pages again in the
    // current colours and reading, then tells the page-change handler.
    void rebuild();

    // The scroll position rounded to the nearest page.
    int currentPage() const;
    // The width at which pages are drawn: the window's width.
    double pageWidth() const;

    // Scroll position in pages (page index i is shown whole at i).
    double scrollPosition() const { return _scroll; }
    // The built page item showing pageIndex, or nullptr.
    PageItem *pageItem(int pageIndex) const;
    PageImageRenderer &renderer() const { return *_renderer; }
    // No render is on the way and the current page and its built neighbours show their own
    // images.
    bool imagesReady() const;

signals:
    // A tap on the page area (not a long press, not a drag).
    void tapped();
    // A long press, at its position relative to the top-left corner of the page image.
    void longPressed(QPointF positionInImage);
    // The page reported to the page-change handler (after the handler was told).
    void pageChanged(int pageIndex);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void setScrollPosition(double scroll);
    void reportPage();
    void layoutItems();
    void requestImages();
    void settle(double velocityPagesPerSecond);
    void animateTo(double target, int milliseconds, const QEasingCurve &curve);
    void stopAnimation();
    void dragged(QPointF delta);
    void scrollHorizontally(double pixels);
    void pressedLong(QPointF position);
    void reportResize();

    Setting &_setting;
    ReaderState &_state;
    PageImageRenderer *_renderer;
    PageChangeHandler *_handler = nullptr;
    std::vector<PageItem *> _items;

    double _scroll;
    int _lastReported;
    QVariantAnimation _animation;
    PressTracker _press;
    bool _draggingHorizontally = false;
    QTimer _wheelSettle;
    QTimer _resizeSettle;
    std::optional<QSize> _laidOutSize;
    mutable std::optional<double> _widthBeforeLayout;
};

} // namespace lumara
