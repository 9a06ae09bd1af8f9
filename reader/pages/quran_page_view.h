#pragma once

#include "reader/pages/page_arrangement.h"
#include "reader/pages/page_image_key.h"
#include "reader/pages/page_navigator.h"
#include "reader/pages/press_tracker.h"
#include "reader/pages/verse_follower.h"

#include <QElapsedTimer>
#include <QPointF>
#include <QSet>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

class QWheelEvent;
#include <optional>
#include <vector>

namespace lumara {

class PageImageRenderer;
class PageItem;
class ReaderState;
struct Setting;
class WordMasks;

// The pager: the 604 mushaf pages side by side from right to left (page index 0 at the right
// end, the next page to the left of each page), one slot per window width: a page, or, when
// whole pages are fitted into a window wider than tall, a facing-page spread (PageArrangement).
//
// The page is dragged with the mouse, a finger or a trackpad (horizontal wheel scrolling
// too) and settles on a whole slot; recitation turns pages with a 300 ms ease-in animation
// and the menus jump without one. After every movement the scroll position is rounded to the
// nearest slot; when its current page differs from the page reported last, the pager records
// it and emits pageChanged (so a drag reports the new page as it passes the halfway point,
// before it settles). The current page of a spread is its right-hand page when
// the spread is reached, until the left-hand one is made current (recitation going on, a long
// press on it); that reports the left page without moving anything. The slot on each side of
// the visible one is built and its images rendered ahead. A vertical drag or wheel scrolls
// pages taller than the window; a horizontal one moves pages wider than the window (zoomed)
// sideways instead of turning them.
class QuranPageView : public QWidget, public PageNavigator {
    Q_OBJECT

public:
    static constexpr int kTurnMilliseconds = 300;
    static constexpr int kKeyRepeatMilliseconds = 50;
    static constexpr int kHeldKeyTurnMilliseconds = 150;
    // A live resize is reported once the size has held still this long, and the pages in view
    // are drawn at the new size (until then they show what they have, scaled).
    static constexpr int kResizeSettleMilliseconds = 120;
    // The neighbours are prepared at a new window size once it has held still this long: a
    // window edge dragged pauses often, and every pause would draw them again.
    static constexpr int kNeighboursAfterResizeMilliseconds = 1000;
    // One step of zooming in or out, and a notch of the wheel with Ctrl held.
    static constexpr double kZoomStep = 1.25;
    // A zoom step keeps the last frame on the screen until the pages in view are sharp at the
    // new size, at most this long; then what stands in for them (scaled) is shown.
    static constexpr int kZoomHoldMilliseconds = 100;

    // assetsFolder holds <reading>/<n>.svg and db/<n>; the pager starts on the setting's page.
    QuranPageView(Setting &setting, ReaderState &state, QString assetsFolder, QWidget *parent = nullptr);

    // Every page item, built now or later, covers the hidden words these masks give.
    void setWordMasks(const WordMasks &masks);

    // Moves to the page at once; reports it before returning unless it is the page shown.
    void jumpToPage(int pageIndex) override;
    // Recitation's turns: within a spread they make the other page current without moving;
    // from the left page of a spread forward (or the right page back) they turn the spread,
    // landing on the page next to the one left (the right page forward, the left page back).
    void animateToNextPage() override;
    void animateToPreviousPage() override;
    // The reader's turns (keys): to the next or previous slot, landing on its right-hand page.
    // Presses during a turn go on from where it is going, and the animation speeds up to
    // catch up; presses repeated faster than kKeyRepeatMilliseconds (a held key) turn at a
    // steady kHeldKeyTurnMilliseconds a slot. A jump or a press on the pages ends them.
    void turnForward();
    void turnBack();
    // Makes a page of the visible slot current (reported like any page change); another page
    // is ignored.
    void makeCurrent(int pageIndex);

    // How pages are fitted: the setting's viewFit, which the pager follows (see PageArrangement);
    // at a change the zoom goes back to 1 and the current page stays current.
    ViewFit viewFit() const;
    // Enlarges the fitted pages by zoom, 1..3 (clamped); the middle of the view stays put.
    // The pages are shown at the new size once the part in view is sharp, or after
    // kZoomHoldMilliseconds; steps in quick succession share that wait, and once it has run
    // out they show their stand-ins at once. Anything else that moves the pages (a turn, a
    // pan, a scroll, a resize, a press) shows them at once.
    void setZoom(double zoom);
    double zoom() const { return _zoom; }
    // Window margins covered by bars: whole pages fit between them, and the followed verse is
    // kept out from under them.
    void setCoveredMargins(int top, int bottom);
    int coveredTop() const { return _coveredTop; }
    int coveredBottom() const { return _coveredBottom; }
    const PageArrangement &arrangement() const { return _arrangement; }
    // Sideways offset of pages wider than the window (positive: moved to the right).
    double pan() const { return _pan; }
    void setPan(double pan);
    // Scrolls the pages of the visible slot down to y, as far as they can go.
    void scrollShownPagesTo(double y);
    VerseFollower &verseFollower() { return _follower; }
    // A press on the pager is being followed (the reader's hand holds the page).
    bool held() const { return _press.active(); }
    // The screen was rebuilt (night mode, reading): draws the built pages again in the
    // current colours and reading, then emits rebuilt.
    void rebuild();

    // The current page: a page of the visible slot (the scroll position rounded to a slot).
    int currentPage() const;
    int currentSlot() const;
    // The width at which pages are drawn (the window's width when fitted to it).
    double pageWidth() const override;

    // Scroll position in slots (slot i is shown whole at i).
    double scrollPosition() const { return _scroll; }
    // The built page item showing pageIndex, or nullptr.
    PageItem *pageItem(int pageIndex) const;
    PageImageRenderer &renderer() const { return *_renderer; }
    // No render is on the way, the pages of the visible slot show their own images (or every
    // tile in view) and the built neighbours are prepared (at the fitted size when zoomed).
    bool imagesReady() const;

signals:
    // A tap on the page area (not a long press, not a drag), at its position in the pager.
    void tapped(QPointF position);
    // A long press on the current page, at its position relative to the top-left corner of
    // the page image.
    void longPressed(QPointF positionInImage);
    // A long press on the other page of a spread, not the current one.
    void otherPageLongPressed(int pageIndex, QPointF positionInImage);
    // The current page changed to pageIndex (see above).
    void pageChanged(int pageIndex);
    // The width pages are drawn at changed, and the size has held still since
    // (kResizeSettleMilliseconds); also after the first layout when pageWidth() was asked
    // before it and the layout drew pages at another width.
    void sizeSettled();
    // The pages were drawn again by rebuild().
    void rebuilt();
    // A page image could not be drawn: told once for each file and cause.
    void pageImageFailed(const QString &file, const QString &error, bool fileMissing);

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
    PageImageKey neighbourKey(const PageItem &item) const;
    void settle(double velocityPagesPerSecond);
    void animateTo(double target, int milliseconds, const QEasingCurve &curve);
    // A press may be a held key's repetition; the wheel's turns all count.
    enum class TurnCause { press, wheel };
    void turnBy(int step, TurnCause cause);
    void turnTo(int slot, int milliseconds, const QEasingCurve &curve);
    void turnsEnded();
    void stopAnimation();
    void dragged(QPointF delta);
    void scrollHorizontally(double pixels);
    void pressedLong(QPointF position);
    void reportResize();
    void zoomWheel(const QWheelEvent *event);
    void wheelSideways(double delta, bool pixels);
    void wheelDown(double delta, bool pixels);
    // Turns a slot in the direction of step for every notch of wheel movement gathered.
    void turnPerNotch(double delta, double notch, int step);
    // Gathers a scroll on past the edge of the pages; far enough, it turns them.
    void pushAtEdge(double by, int step);
    void endWheelGesture();
    // Ends a trackpad swipe: a swipe's worth from where it started turns the page.
    void settleSwipe();
    // Arranges the pages anew for the window's size, fit, zoom and margins; a new page width
    // is reported by sizeSettled once it settles, unless told otherwise.
    void rearrange(bool reportNewWidth = true);
    void fitChanged();
    QSize viewSize() const;
    double assumedAspectRatio() const;
    void scrollShownPagesBy(double dy);
    void moveShownPagesTo(double y);
    // Whether the pages of the visible slot show what they are to show (see PageItem::imageReady).
    bool visibleSlotReady() const;
    // Keeps the last frame on the screen for a zoom step (see setZoom), and shows the pages as
    // they are now again.
    void holdFrameForZoom();
    void releaseFrame();

    Setting &_setting;
    ReaderState &_state;
    PageImageRenderer *_renderer;
    const WordMasks *_masks = nullptr;
    std::vector<PageItem *> _items;
    QSet<QString> _failuresTold; // file and cause of each pageImageFailed

    PageArrangement _arrangement;
    double _zoom = 1.0;
    // The width of pages at the fit, before the zoom.
    int _fittedPageWidth = 0;
    // The pages' height over width the arrangement was made for.
    double _arrangedAspectRatio = 0.0;
    double _pan = 0.0;
    int _coveredTop = 0;
    int _coveredBottom = 0;
    double _scroll;
    int _lastReported;
    // The slot whose left-hand page is current; -1 when the current page is a right-hand one.
    int _leftCurrentSlot = -1;
    QVariantAnimation _animation;
    // The slot key presses are turning to while they turn.
    std::optional<int> _turnTarget;
    // Times the presses (on the animations' clock) while turns go on.
    QVariantAnimation _pressClock;
    int _lastPressAt = 0;
    int _pressesTimed = 0;
    int _lastPressStep = 0;
    PressTracker _press;
    bool _draggingHorizontally = false;
    QTimer _wheelSettle;
    double _wheelTurn = 0.0;        // wheel movement toward the next turn
    double _edgePush = 0.0;         // scroll gathered past the pages' edge
    std::optional<int> _swipeStart; // the slot a trackpad swipe started on
    QTimer _resizeSettle;
    QTimer _resizing;       // the window's size changed less than kResizeSettleMilliseconds ago
    QTimer _neighboursWait; // ... less than kNeighboursAfterResizeMilliseconds ago
    QTimer _zoomHold;       // the longest a zoom step keeps the last frame on the screen
    bool _frameHeld = false;
    bool _layingOutZoom = false; // setZoom is laying out the pages
    QElapsedTimer _lastZoomStep;
    bool _zoomHoldSpent = false;  // the wait of zoom steps in quick succession ran out
    bool _marginsWaiting = false; // tiles beyond the view wait for those in view
    std::optional<QSize> _laidOutSize;
    mutable std::optional<double> _widthBeforeLayout;
    VerseFollower _follower;
};

} // namespace lumara
