#include "reader/pages/quran_page_view.h"

#include "reader/pages/highlight_overlay.h"
#include "reader/pages/page_image_renderer.h"
#include "reader/pages/page_item.h"
#include "reader/state/mushaf_tables.h"
#include "reader/state/setting.h"

#include <QApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

namespace lumara {

namespace {

// A drag released faster than this (logical pixels per second) goes on to the next page in
// its direction instead of falling back to the nearest one.
constexpr double kFlingPixelsPerSecond = 300.0;
// A trackpad's sideways scroll without scroll phases settles after a pause.
constexpr int kWheelSettleMs = 180;
// A notch of a wheel is 120 eighths of a degree; down a tall page it scrolls the system's
// number of lines of this height.
constexpr double kNotch = 120.0;
constexpr double kPixelsPerLine = 20.0;
// A trackpad swipe of this many logical pixels turns a page, as a wheel notch does.
constexpr double kSwipePixels = 60.0;
// At the top or bottom edge of a tall page (or the side of a wide one), a scroll further on
// by this much (two notches' worth) turns the page.
constexpr double kEdgePushPixels = 2 * 3 * kPixelsPerLine;
// A held key turns one more slot once the one under way is this close to its end.
constexpr double kHeldKeyLead = 0.5;
// Height over width of a printed mushaf page, assumed for whole pages until the first page
// image tells the real one.
constexpr double kAssumedAspectRatio = 1.62;

QEasingCurve turnCurve()
{
    // Ease-in cubic: the cubic Bézier through (0.42, 0) and (1, 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(1.0, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

QuranPageView::QuranPageView(Setting &setting, ReaderState &state, QString assetsFolder, QWidget *parent)
    : QWidget(parent), _setting(setting), _state(state),
      _renderer(new PageImageRenderer(std::move(assetsFolder), this)),
      _scroll(double(std::clamp<std::int64_t>(setting.page, 0, kLastPageIndex))), _lastReported(int(_scroll)),
      _follower(*this, setting, state)
{
    connect(&_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setScrollPosition(value.toDouble()); });
    connect(&_animation, &QAbstractAnimation::finished, this, &QuranPageView::turnsEnded);
    _pressClock.setStartValue(0);
    _pressClock.setEndValue(1);
    _pressClock.setDuration(std::numeric_limits<int>::max());

    connect(&_press, &PressTracker::tapped, this, &QuranPageView::tapped);
    connect(&_press, &PressTracker::longPressed, this, &QuranPageView::pressedLong);
    connect(&_press, &PressTracker::dragStarted, this,
            [this](Qt::Orientation orientation) { _draggingHorizontally = orientation == Qt::Horizontal; });
    connect(&_press, &PressTracker::dragged, this, &QuranPageView::dragged);
    connect(&_press, &PressTracker::dragFinished, this, [this](QPointF velocity) {
        if (std::exchange(_draggingHorizontally, false) && _arrangement.panLimit() == 0.0)
            settle(velocity.x() / qMax(1, width()));
    });
    // Whole pages change size with the first picture of the book, known once rendered.
    connect(_renderer, &PageImageRenderer::rendered, this, [this] {
        if (_setting.viewFit == ViewFit::page && assumedAspectRatio() != _arrangedAspectRatio)
            rearrange();
        if ((_frameHeld || _marginsWaiting) && !_layingOutZoom && visibleSlotReady()) {
            releaseFrame();
            if (_marginsWaiting)
                requestImages();
        }
    });
    _zoomHold.setSingleShot(true);
    _zoomHold.setTimerType(Qt::PreciseTimer);
    _zoomHold.setInterval(kZoomHoldMilliseconds);
    connect(&_zoomHold, &QTimer::timeout, this, [this] {
        _zoomHoldSpent = true;
        releaseFrame();
    });

    _wheelSettle.setSingleShot(true);
    _wheelSettle.setInterval(kWheelSettleMs);
    connect(&_wheelSettle, &QTimer::timeout, this, [this] {
        if (_swipeStart)
            settleSwipe();
    });
    _resizeSettle.setSingleShot(true);
    _resizeSettle.setInterval(kResizeSettleMilliseconds);
    connect(&_resizeSettle, &QTimer::timeout, this, &QuranPageView::reportResize);
    _resizing.setSingleShot(true);
    _resizing.setInterval(kResizeSettleMilliseconds);
    connect(&_resizing, &QTimer::timeout, this, [this] {
        _neighboursWait.start();
        requestImages();
    });
    _neighboursWait.setSingleShot(true);
    _neighboursWait.setInterval(kNeighboursAfterResizeMilliseconds - kResizeSettleMilliseconds);
    connect(&_neighboursWait, &QTimer::timeout, this, &QuranPageView::requestImages);
    connect(&_setting, &Setting::viewFitChanged, this, &QuranPageView::fitChanged);

    rearrange();
}

int QuranPageView::currentSlot() const
{
    return int(std::lround(_scroll));
}

int QuranPageView::currentPage() const
{
    const int slot = currentSlot();
    return std::min(kLastPageIndex, _arrangement.firstPageOf(slot) + (slot == _leftCurrentSlot ? 1 : 0));
}

QSize QuranPageView::viewSize() const
{
    // Before the first layout the pager fills the window, so the window's size is the one it
    // will have.
    return _laidOutSize ? size() : window()->size();
}

double QuranPageView::assumedAspectRatio() const
{
    const double known = _renderer->lastAspectRatio();
    return known > 0.0 ? known : kAssumedAspectRatio;
}

double QuranPageView::pageWidth() const
{
    if (_laidOutSize)
        return _arrangement.pageWidth;
    // Asked before the first layout (the first page load starts with the pager). Remembered,
    // so the first layout can tell whether it differs.
    const double width =
        PageArrangement::arrange(viewSize(), _setting.viewFit, assumedAspectRatio(), _zoom, _coveredTop, _coveredBottom)
            .pageWidth;
    _widthBeforeLayout = width;
    return width;
}

bool QuranPageView::imagesReady() const
{
    if (_renderer->pendingCount() != 0 || !visibleSlotReady())
        return false;
    const int slot = currentSlot();
    const int first = _arrangement.firstPageOf(std::max(0, slot - 1));
    const int last = std::min(kLastPageIndex, _arrangement.lastPageOf(slot + 1));
    for (int page = first; page <= last; ++page) {
        const PageItem *item = pageItem(page);
        if (item && _arrangement.slotOf(page) != slot && !_renderer->cached(neighbourKey(*item)))
            return false;
    }
    return true;
}

bool QuranPageView::visibleSlotReady() const
{
    const int slot = currentSlot();
    for (int page = _arrangement.firstPageOf(slot); page <= _arrangement.lastPageOf(slot); ++page) {
        if (const PageItem *item = pageItem(page); item && !item->imageReady())
            return false;
    }
    return true;
}

ViewFit QuranPageView::viewFit() const
{
    return _setting.viewFit;
}

void QuranPageView::fitChanged()
{
    releaseFrame();
    _zoom = 1.0;
    _pan = 0.0;
    rearrange();
}

void QuranPageView::setZoom(double zoom)
{
    zoom = std::clamp(zoom, PageArrangement::kMinimumZoom, PageArrangement::kMaximumZoom);
    if (zoom == _zoom)
        return;
    holdFrameForZoom();
    {
        // An image taken in meanwhile (one made from the same image in the other colours is
        // announced at once) shows nothing until the step is laid out.
        const QScopedValueRollback layingOut(_layingOutZoom, true);
        // The point of the page in the middle of the view stays there.
        const PageItem *item = pageItem(currentPage());
        const double middle = item ? height() / 2.0 - item->imageRect().top() : 0.0;
        const double before = _arrangement.pageWidth;
        _zoom = zoom;
        rearrange();
        const double ratio = _arrangement.pageWidth / qMax(1.0, before);
        _pan *= ratio;
        if (item)
            moveShownPagesTo(middle * ratio - height() / 2.0);
        layoutItems();
    }
    if (visibleSlotReady())
        releaseFrame();
}

void QuranPageView::holdFrameForZoom()
{
    // Steps in quick succession (a wheel turned on, a trackpad's pinch) share one wait: once
    // it has run out, each shows its stand-ins at once rather than the screen standing still.
    const bool inSuccession = _lastZoomStep.isValid() && _lastZoomStep.elapsed() < kZoomHoldMilliseconds;
    _lastZoomStep.start();
    if (!inSuccession)
        _zoomHoldSpent = false;
    if (_frameHeld || _zoomHoldSpent)
        return;
    // Held before anything moves, so that nothing in the pager is marked for painting:
    // painting the stand-ins of a 4K view costs the UI thread nearly half of what drawing its
    // tiles costs the render threads, on the same cores, and each tile is painted again as it
    // comes.
    _frameHeld = true;
    setUpdatesEnabled(false);
    _zoomHold.start();
}

void QuranPageView::releaseFrame()
{
    _zoomHold.stop();
    if (!std::exchange(_frameHeld, false))
        return;
    setUpdatesEnabled(true);
    // At once: a pager that is a window of its own (as in tests), whose painting fell due while
    // it was held, would otherwise not be painted again until its next change.
    repaint();
}

void QuranPageView::setCoveredMargins(int top, int bottom)
{
    releaseFrame();
    _coveredTop = top;
    _coveredBottom = bottom;
    rearrange();
}

void QuranPageView::setPan(double pan)
{
    const double limit = _arrangement.panLimit();
    pan = std::clamp(pan, -limit, limit);
    if (pan == _pan)
        return;
    releaseFrame();
    _pan = pan;
    layoutItems();
}

void QuranPageView::scrollShownPagesTo(double y)
{
    releaseFrame();
    moveShownPagesTo(y);
}

void QuranPageView::moveShownPagesTo(double y)
{
    const int slot = currentSlot();
    for (PageItem *item : _items) {
        if (_arrangement.slotOf(item->pageIndex()) == slot)
            item->scrollVertically(y - item->scrollY());
    }
    requestImages();
}

void QuranPageView::scrollShownPagesBy(double dy)
{
    if (const PageItem *item = pageItem(currentPage()))
        scrollShownPagesTo(item->scrollY() + dy);
}

void QuranPageView::rearrange(bool reportNewWidth)
{
    const int page = currentPage();
    const PageArrangement before = _arrangement;
    _arrangedAspectRatio = assumedAspectRatio();
    _arrangement = PageArrangement::arrange(viewSize(), _setting.viewFit, assumedAspectRatio(), _zoom, _coveredTop,
                                            _coveredBottom);
    _fittedPageWidth =
        PageArrangement::arrange(viewSize(), _setting.viewFit, assumedAspectRatio(), 1.0, _coveredTop, _coveredBottom)
            .pageWidth;
    _pan = std::clamp(_pan, -_arrangement.panLimit(), _arrangement.panLimit());
    if (_arrangement.spread != before.spread) {
        // Pages and spreads are counted differently: the current page stays current.
        stopAnimation();
        const int slot = _arrangement.slotOf(page);
        _leftCurrentSlot = page != _arrangement.firstPageOf(slot) ? slot : -1;
        _scroll = slot;
    }
    layoutItems();
    // Verse regions are made at the width pages are drawn at: a new width loads them again.
    if (reportNewWidth && _laidOutSize && before.pageWidth != _arrangement.pageWidth)
        _resizeSettle.start();
}

PageItem *QuranPageView::pageItem(int pageIndex) const
{
    const auto found = std::find_if(_items.begin(), _items.end(),
                                    [pageIndex](PageItem *item) { return item->pageIndex() == pageIndex; });
    return found == _items.end() ? nullptr : *found;
}

void QuranPageView::setWordMasks(const WordMasks &masks)
{
    _masks = &masks;
    for (PageItem *item : _items)
        item->setWordMasks(masks);
}

void QuranPageView::jumpToPage(int pageIndex)
{
    stopAnimation();
    pageIndex = std::clamp(pageIndex, 0, kLastPageIndex);
    const int slot = _arrangement.slotOf(pageIndex);
    _leftCurrentSlot = pageIndex != _arrangement.firstPageOf(slot) ? slot : -1;
    if (_scroll == slot)
        reportPage();
    else
        setScrollPosition(slot);
}

void QuranPageView::animateToNextPage()
{
    const int page = currentPage();
    if (page >= kLastPageIndex)
        return;
    if (page + 1 <= _arrangement.lastPageOf(currentSlot()))
        makeCurrent(page + 1);
    else
        turnForward();
}

void QuranPageView::animateToPreviousPage()
{
    const int page = currentPage();
    if (page <= 0)
        return;
    const int slot = currentSlot();
    if (page - 1 >= _arrangement.firstPageOf(slot)) {
        makeCurrent(page - 1);
        return;
    }
    // Back from the right-hand page of a spread is the left-hand page of the one before.
    if (_arrangement.spread)
        _leftCurrentSlot = slot - 1;
    turnBack();
}

void QuranPageView::turnForward()
{
    turnBy(1, TurnCause::press);
}

void QuranPageView::turnBack()
{
    turnBy(-1, TurnCause::press);
}

void QuranPageView::turnBy(int step, TurnCause cause)
{
    const bool turning = _turnTarget && _animation.state() == QAbstractAnimation::Running;
    bool repeated = false;
    if (cause == TurnCause::press) {
        // Presses are timed on the clock animations run on, which starts counting at its
        // first frame: the time from the first press of a run of them to the next is not
        // told, and that press is never taken for a repetition.
        if (_pressClock.state() != QAbstractAnimation::Running) {
            _pressClock.start();
            _pressesTimed = 0;
        }
        const int now = _pressClock.currentTime();
        repeated =
            turning && _pressesTimed >= 2 && step == _lastPressStep && now - _lastPressAt < kKeyRepeatMilliseconds;
        ++_pressesTimed;
        _lastPressAt = now;
        _lastPressStep = step;
    }

    const int from = turning ? *_turnTarget : currentSlot();
    const int target = std::clamp(from + step, 0, _arrangement.lastSlot());
    if (target == from)
        return;
    if (repeated) {
        // A held key repeats faster than pages can be read: it turns one more slot only as
        // the one under way nears its end, all at one steady pace.
        if (std::abs(*_turnTarget - _scroll) >= kHeldKeyLead)
            return;
        turnTo(target, int(std::abs(target - _scroll) * kHeldKeyTurnMilliseconds), QEasingCurve(QEasingCurve::Linear));
    } else if (turning) {
        // Every press counts: the rest of the way, however far, takes one turn's time.
        turnTo(target, kTurnMilliseconds, QEasingCurve(QEasingCurve::OutCubic));
    } else {
        turnTo(target, kTurnMilliseconds, turnCurve());
    }
}

void QuranPageView::turnTo(int slot, int milliseconds, const QEasingCurve &curve)
{
    _turnTarget = slot;
    animateTo(slot, milliseconds, curve);
}

void QuranPageView::turnsEnded()
{
    _turnTarget.reset();
    _pressClock.stop();
}

void QuranPageView::makeCurrent(int pageIndex)
{
    const int slot = currentSlot();
    if (pageIndex < _arrangement.firstPageOf(slot) || pageIndex > _arrangement.lastPageOf(slot))
        return;
    _leftCurrentSlot = pageIndex != _arrangement.firstPageOf(slot) ? slot : -1;
    reportPage();
}

void QuranPageView::rebuild()
{
    releaseFrame();
    for (PageItem *item : _items)
        item->refresh();
    requestImages();
    emit rebuilt();
}

void QuranPageView::setScrollPosition(double scroll)
{
    releaseFrame();
    _scroll = std::clamp(scroll, 0.0, double(_arrangement.lastSlot()));
    layoutItems();
    reportPage();
}

void QuranPageView::reportPage()
{
    // A left-hand page made current stays so until the pager reaches another spread, unless
    // that spread is the one whose left-hand page a turn back is to land on.
    const int slot = currentSlot();
    if (slot != _arrangement.slotOf(_lastReported) && slot != _leftCurrentSlot)
        _leftCurrentSlot = -1;
    const int page = currentPage();
    if (page == _lastReported)
        return;
    _lastReported = page;
    emit pageChanged(page);
    // The highlight belongs to the current page only: every built page looks again.
    for (PageItem *item : _items)
        item->overlay()->update();
}

void QuranPageView::layoutItems()
{
    // The slots in view and one more on either side.
    const int first = _arrangement.firstPageOf(std::max(0, int(std::floor(_scroll)) - 1));
    const int last = std::min(kLastPageIndex,
                              _arrangement.lastPageOf(std::min(_arrangement.lastSlot(), int(std::ceil(_scroll)) + 1)));
    const auto wanted = [first, last](int page) {
        return page >= first && page <= last;
    };

    std::vector<PageItem *> spare;
    for (PageItem *item : _items) {
        if (!wanted(item->pageIndex()))
            spare.push_back(item);
    }
    for (int page = first; page <= last; ++page) {
        if (pageItem(page))
            continue;
        PageItem *item = nullptr;
        if (!spare.empty()) {
            item = spare.back();
            spare.pop_back();
        } else {
            item = new PageItem(_setting, _state, *_renderer, this);
            if (_masks)
                item->setWordMasks(*_masks);
            connect(item, &PageItem::failureShown, this,
                    [this](const QString &file, const QString &error, bool fileMissing) {
                        if (!_failuresTold.contains(file + u'\n' + error)) {
                            _failuresTold.insert(file + u'\n' + error);
                            emit pageImageFailed(file, error, fileMissing);
                        }
                    });
            _items.push_back(item);
        }
        item->showPage(page);
    }
    for (PageItem *item : spare) {
        _items.erase(std::find(_items.begin(), _items.end(), item));
        delete item;
    }

    for (PageItem *item : _items) {
        const QRectF place = _arrangement.pageRect(item->pageIndex(), _scroll, _pan);
        item->setFittedWidth(_fittedPageWidth);
        item->setGeometry(int(std::lround(place.x())), 0, _arrangement.pageWidth, height());
        item->show();
    }
    requestImages();
}

PageImageKey QuranPageView::neighbourKey(const PageItem &item) const
{
    // Zoomed or tiled images are large: a neighbour is prepared at the fitted size, which a
    // turn shows scaled until the page's own image or tiles are ready.
    return _zoom == 1.0 && !item.tiled() ? item.imageKey() : item.fittedKey();
}

void QuranPageView::requestImages()
{
    // Before the first layout the width is not yet the one the pages will be drawn at.
    if (!_laidOutSize)
        return;
    // Set again below; meanwhile an image taken in at a request (one made from the other
    // colours is announced at once) asks for nothing more.
    _marginsWaiting = false;
    const int slot = currentSlot();
    if (_resizing.isActive()) {
        // While the window is resized, the pages show what they have, scaled, and nothing is
        // drawn at the sizes it only passes through; only a page with nothing to show is.
        for (PageItem *item : _items) {
            if (_arrangement.slotOf(item->pageIndex()) == slot && !item->hasPicture())
                _renderer->request(item->tiled() ? item->fittedKey() : item->imageKey(),
                                   PageImageRenderer::Priority::visible);
        }
        return;
    }
    QList<PageImageKey> keys;
    const auto want = [this, &keys](const PageImageKey &key, PageImageRenderer::Priority priority) {
        keys.append(key);
        _renderer->request(key, priority);
    };
    // Tiles of the pages in view once they are at rest: those of a moving page would be of
    // places it only passes through.
    const bool atRest = _scroll == std::round(_scroll);
    QList<PageImageKey> margins;
    QList<PageImageKey> built;
    for (PageItem *item : _items) {
        built.append(item->imageKey());
        if (_arrangement.slotOf(item->pageIndex()) != slot)
            continue;
        if (!item->tiled()) {
            want(item->imageKey(), PageImageRenderer::Priority::visible);
            continue;
        }
        want(item->fittedKey(), PageImageRenderer::Priority::first);
        if (!atRest)
            continue;
        const QList<PageImageKey> inView = item->tilesInView();
        for (const PageImageKey &tile : inView)
            want(tile, PageImageRenderer::Priority::visible);
        for (const PageImageKey &tile : item->tilesInView(PageItem::kTileMargin)) {
            if (!inView.contains(tile))
                margins.append(tile);
        }
    }
    // Tiles beyond the view wait until those in view are drawn: a render thread that takes one
    // while the last tiles in view are drawn slows them, on a machine with two cores, and the
    // paint that shows them.
    _marginsWaiting = !margins.isEmpty() && !visibleSlotReady();
    if (!_marginsWaiting) {
        for (const PageImageKey &tile : std::as_const(margins))
            want(tile, PageImageRenderer::Priority::preload);
    }
    if (!_neighboursWait.isActive()) {
        for (PageItem *item : _items) {
            if (_arrangement.slotOf(item->pageIndex()) != slot)
                want(neighbourKey(*item), PageImageRenderer::Priority::preload);
        }
    }
    _renderer->keepOnly(keys, built);
}

void QuranPageView::settle(double velocityPagesPerSecond)
{
    const double fling = kFlingPixelsPerSecond / qMax(1, width());
    int target = int(std::lround(_scroll));
    if (velocityPagesPerSecond > fling)
        target = int(std::floor(_scroll)) + 1;
    else if (velocityPagesPerSecond < -fling)
        target = int(std::ceil(_scroll)) - 1;
    target = std::clamp(target, 0, _arrangement.lastSlot());
    if (target == _scroll)
        return;
    const int milliseconds = std::clamp(int(std::abs(target - _scroll) * kTurnMilliseconds), 80, kTurnMilliseconds);
    animateTo(target, milliseconds, QEasingCurve(QEasingCurve::OutCubic));
}

void QuranPageView::animateTo(double target, int milliseconds, const QEasingCurve &curve)
{
    _animation.stop();
    {
        // New end points move the stopped animation's current value; that is no scroll.
        const QSignalBlocker quiet(&_animation);
        _animation.setStartValue(_scroll);
        _animation.setEndValue(target);
        _animation.setDuration(milliseconds);
        _animation.setEasingCurve(curve);
    }
    _animation.start();
}

void QuranPageView::stopAnimation()
{
    _animation.stop();
    turnsEnded();
}

void QuranPageView::dragged(QPointF delta)
{
    _follower.handScrolled();
    if (_draggingHorizontally) {
        // The hand holding the page wins over a page turn started meanwhile.
        stopAnimation();
        scrollHorizontally(delta.x());
    } else {
        scrollShownPagesBy(-delta.y());
    }
}

void QuranPageView::scrollHorizontally(double pixels)
{
    // Pages wider than the window move sideways; others turn.
    if (_arrangement.panLimit() > 0.0) {
        setPan(_pan + pixels);
        return;
    }
    // Moving the page to the right brings in the next page from the left.
    setScrollPosition(_scroll + pixels / qMax(1, width()));
}

void QuranPageView::pressedLong(QPointF position)
{
    const QPoint point = position.toPoint();
    for (PageItem *item : _items) {
        if (!item->geometry().contains(point))
            continue;
        const QPointF inImage = position - item->pos() - item->imageRect().topLeft();
        if (item->pageIndex() == currentPage())
            emit longPressed(inImage);
        else if (_arrangement.slotOf(item->pageIndex()) == currentSlot())
            emit otherPageLongPressed(item->pageIndex(), inImage);
        return;
    }
}

void QuranPageView::resizeEvent(QResizeEvent *event)
{
    // The first layout is no change of size, unless a page was loaded for another width.
    const QSize size = event->size();
    const bool firstLayout = !_laidOutSize;
    const bool changed = !firstLayout && size != *_laidOutSize;
    _laidOutSize = size;
    releaseFrame();
    if (changed)
        _resizing.start();
    rearrange(false);
    if (changed || (firstLayout && _widthBeforeLayout && *_widthBeforeLayout != _arrangement.pageWidth))
        _resizeSettle.start();
}

void QuranPageView::reportResize()
{
    emit sizeSettled();
}

void QuranPageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press holds a moving page where it is; the release settles it. What is pressed is
    // what is shown.
    releaseFrame();
    stopAnimation();
    _wheelSettle.stop();
    endWheelGesture();
    _press.press(event->position(), event->timestamp());
}

void QuranPageView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a quick double tap is a press like any other.
    mousePressEvent(event);
}

void QuranPageView::mouseMoveEvent(QMouseEvent *event)
{
    if (_press.active())
        _press.move(event->position(), event->timestamp());
}

void QuranPageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !_press.active())
        return;
    _press.release(event->position(), event->timestamp());
    if (_animation.state() != QAbstractAnimation::Running && _scroll != std::round(_scroll))
        settle(0.0);
}

void QuranPageView::wheelEvent(QWheelEvent *event)
{
    event->accept();
    if (event->modifiers() & Qt::ControlModifier) {
        zoomWheel(event);
        return;
    }
    _follower.handScrolled();
    // A trackpad's own momentum after the fingers leave is replaced by the settling.
    if (event->phase() == Qt::ScrollMomentum)
        return;
    if (event->phase() == Qt::ScrollBegin)
        endWheelGesture();
    // A trackpad gives pixels; a wheel gives notches of 120.
    const bool pixels = !event->pixelDelta().isNull();
    const QPointF delta = pixels ? QPointF(event->pixelDelta()) : QPointF(event->angleDelta());
    if (qAbs(delta.x()) > qAbs(delta.y()))
        wheelSideways(delta.x(), pixels);
    else if (delta.y() != 0.0)
        wheelDown(-delta.y(), pixels);
    if (event->phase() == Qt::ScrollEnd) {
        const bool swiping = _swipeStart.has_value();
        endWheelGesture();
        if (swiping)
            settleSwipe();
    }
}

void QuranPageView::wheelSideways(double delta, bool pixels)
{
    // Pages wider than the window move sideways, and turn once pushed on at their side.
    if (_arrangement.panLimit() > 0.0) {
        const double pan = _pan;
        const double by = pixels ? delta : delta / kNotch * 3 * kPixelsPerLine;
        setPan(_pan + by);
        if (_pan == pan)
            pushAtEdge(by, by > 0 ? 1 : -1);
        else
            _edgePush = 0.0;
        return;
    }
    stopAnimation();
    if (pixels) {
        // The page follows the fingers; a swipe's worth turns it when they lift.
        if (!_swipeStart)
            _swipeStart = currentSlot();
        scrollHorizontally(delta);
        _wheelSettle.start();
        return;
    }
    // Moving the page to the right brings in the next page from the left.
    turnPerNotch(delta, kNotch, delta > 0 ? 1 : -1);
}

void QuranPageView::wheelDown(double delta, bool pixels)
{
    const PageItem *item = pageItem(currentPage());
    const double by = pixels ? delta : delta / kNotch * QApplication::wheelScrollLines() * kPixelsPerLine;
    const int step = delta > 0 ? 1 : -1;
    if (!item || item->scrollLimit() == 0.0) {
        // Whole pages: a notch, or a swipe's worth, turns one.
        turnPerNotch(delta, pixels ? kSwipePixels : kNotch, step);
        return;
    }
    const double before = item->scrollY();
    scrollShownPagesBy(by);
    if (item->scrollY() == before)
        pushAtEdge(by, step);
    else
        _edgePush = 0.0;
}

void QuranPageView::turnPerNotch(double delta, double notch, int step)
{
    if ((_wheelTurn > 0) != (delta > 0))
        _wheelTurn = 0.0;
    _wheelTurn += delta;
    while (std::abs(_wheelTurn) >= notch) {
        _wheelTurn -= step * notch;
        turnBy(step, TurnCause::wheel);
    }
}

void QuranPageView::pushAtEdge(double by, int step)
{
    if ((_edgePush > 0) != (by > 0))
        _edgePush = 0.0;
    _edgePush += by;
    if (std::abs(_edgePush) < kEdgePushPixels)
        return;
    _edgePush = 0.0;
    const int slot = currentSlot() + step;
    if (slot < 0 || slot > _arrangement.lastSlot())
        return;
    // Going back, the page before is shown from its bottom, where reading left it.
    for (PageItem *item : _items) {
        if (_arrangement.slotOf(item->pageIndex()) == slot)
            item->scrollVertically(step < 0 ? item->scrollLimit() : -item->scrollY());
    }
    turnBy(step, TurnCause::wheel);
}

void QuranPageView::endWheelGesture()
{
    _wheelTurn = 0.0;
    _edgePush = 0.0;
    _swipeStart.reset();
}

void QuranPageView::settleSwipe()
{
    const int start = *_swipeStart;
    _swipeStart.reset();
    _wheelSettle.stop();
    const double moved = (_scroll - start) * qMax(1, width());
    int target = start;
    if (moved >= kSwipePixels)
        target = start + 1;
    else if (moved <= -kSwipePixels)
        target = start - 1;
    target = std::clamp(target, 0, _arrangement.lastSlot());
    if (target == _scroll)
        return;
    animateTo(target, kTurnMilliseconds, QEasingCurve(QEasingCurve::OutCubic));
}

void QuranPageView::zoomWheel(const QWheelEvent *event)
{
    // A notch of the wheel is one step; a trackpad's pixels make fractions of one.
    const double steps =
        event->pixelDelta().isNull() ? event->angleDelta().y() / 120.0 : event->pixelDelta().y() / 120.0;
    if (steps != 0.0)
        setZoom(_zoom * std::pow(kZoomStep, steps));
}

} // namespace lumara
