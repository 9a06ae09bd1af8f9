#include "reader/pages/quran_page_view.h"

#include "reader/pages/highlight_overlay.h"
#include "reader/pages/page_change_handler.h"
#include "reader/pages/page_image_renderer.h"
#include "reader/pages/page_item.h"
#include "reader/state/mushaf_tables.h"
#include "reader/state/setting.h"

#include <QApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace lumara {

namespace {

// A drag released faster than this (logical pixels per second) goes on to the next page in
// its direction instead of falling back to the nearest one.
constexpr double kFlingPixelsPerSecond = 300.0;
// Horizontal wheel steps without scroll phases (a tilting mouse wheel) settle after a pause.
constexpr int kWheelSettleMs = 180;
// One notch of a wheel (120 eighths of a degree) moves a third of a page sideways, or the
// system's number of lines of this height down a tall page.
constexpr double kNotchesPerPage = 3.0;
constexpr double kPixelsPerLine = 20.0;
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

    connect(&_press, &PressTracker::tapped, this, [this] { emit tapped(); });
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
    });

    _wheelSettle.setSingleShot(true);
    _wheelSettle.setInterval(kWheelSettleMs);
    connect(&_wheelSettle, &QTimer::timeout, this, [this] { settle(0.0); });
    _resizeSettle.setSingleShot(true);
    _resizeSettle.setInterval(kResizeSettleMilliseconds);
    connect(&_resizeSettle, &QTimer::timeout, this, &QuranPageView::reportResize);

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
    if (_renderer->pendingCount() != 0)
        return false;
    const int slot = currentSlot();
    const int reach = _zoom == 1.0 ? 1 : 0; // zoomed, neighbours are not prepared
    const int first = _arrangement.firstPageOf(std::max(0, slot - reach));
    const int last = std::min(kLastPageIndex, _arrangement.lastPageOf(slot + reach));
    for (int page = first; page <= last; ++page) {
        const PageItem *item = pageItem(page);
        if (item && !item->imageReady())
            return false;
    }
    return true;
}

ViewFit QuranPageView::viewFit() const
{
    return _setting.viewFit;
}

void QuranPageView::setViewFit(ViewFit fit)
{
    _setting.viewFit = fit;
    _zoom = 1.0;
    _pan = 0.0;
    rearrange();
}

void QuranPageView::setZoom(double zoom)
{
    zoom = std::clamp(zoom, PageArrangement::kMinimumZoom, PageArrangement::kMaximumZoom);
    if (zoom == _zoom)
        return;
    // The point of the page in the middle of the view stays there.
    const PageItem *item = pageItem(currentPage());
    const double middle = item ? height() / 2.0 - item->imageRect().top() : 0.0;
    const double before = _arrangement.pageWidth;
    _zoom = zoom;
    rearrange();
    const double ratio = _arrangement.pageWidth / qMax(1.0, before);
    _pan *= ratio;
    if (item)
        scrollShownPagesTo(middle * ratio - height() / 2.0);
    layoutItems();
}

void QuranPageView::setCoveredMargins(int top, int bottom)
{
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
    _pan = pan;
    layoutItems();
}

void QuranPageView::scrollShownPagesTo(double y)
{
    const int slot = currentSlot();
    for (PageItem *item : _items) {
        if (_arrangement.slotOf(item->pageIndex()) == slot)
            item->scrollVertically(y - item->scrollY());
    }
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
    animateTo(slot - 1, kTurnMilliseconds, turnCurve());
}

void QuranPageView::turnForward()
{
    const int target = currentSlot() + 1;
    if (target <= _arrangement.lastSlot())
        animateTo(target, kTurnMilliseconds, turnCurve());
}

void QuranPageView::turnBack()
{
    const int target = currentSlot() - 1;
    if (target >= 0)
        animateTo(target, kTurnMilliseconds, turnCurve());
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
    for (PageItem *item : _items)
        item->refresh();
    requestImages();
    if (_handler)
        _handler->rebuilt();
}

void QuranPageView::setScrollPosition(double scroll)
{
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
    if (_handler)
        _handler->pageChanged(page);
    // The highlight belongs to the current page only: every built page looks again.
    for (PageItem *item : _items)
        item->overlay()->update();
    emit pageChanged(page);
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
        item->setGeometry(int(std::lround(place.x())), 0, _arrangement.pageWidth, height());
        item->show();
    }
    requestImages();
}

void QuranPageView::requestImages()
{
    // Before the first layout the width is not yet the one the pages will be drawn at.
    if (!_laidOutSize)
        return;
    QList<PageImageKey> keys;
    const int slot = currentSlot();
    for (PageItem *item : _items) {
        if (_arrangement.slotOf(item->pageIndex()) != slot)
            continue;
        keys.append(item->imageKey());
        _renderer->request(keys.back(), PageImageRenderer::Priority::visible);
    }
    // Zoomed images are large: the cache would not hold the neighbours' as well, and each
    // would push out another. A turn while zoomed first shows the neighbour scaled from its
    // image at the fit.
    for (PageItem *item : _items) {
        if (_arrangement.slotOf(item->pageIndex()) == slot || _zoom != 1.0)
            continue;
        keys.append(item->imageKey());
        _renderer->request(keys.back(), PageImageRenderer::Priority::preload);
    }
    _renderer->keepOnly(keys);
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
    rearrange(false);
    if (changed || (firstLayout && _widthBeforeLayout && *_widthBeforeLayout != _arrangement.pageWidth))
        _resizeSettle.start();
}

void QuranPageView::reportResize()
{
    if (_handler)
        _handler->resized();
}

void QuranPageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press holds a moving page where it is; the release settles it.
    stopAnimation();
    _wheelSettle.stop();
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
    // A trackpad gives pixels; a wheel gives notches of 120.
    const bool pixels = !event->pixelDelta().isNull();
    const QPointF notches = QPointF(event->angleDelta()) / 120.0;
    const double sideways = pixels ? event->pixelDelta().x() : notches.x() * width() / kNotchesPerPage;
    const double down =
        pixels ? event->pixelDelta().y() : notches.y() * QApplication::wheelScrollLines() * kPixelsPerLine;

    if (qAbs(sideways) > qAbs(down)) {
        stopAnimation();
        scrollHorizontally(sideways);
        if (_arrangement.panLimit() == 0.0)
            _wheelSettle.start();
    } else {
        scrollShownPagesBy(-down);
    }
    if (event->phase() == Qt::ScrollEnd && _wheelSettle.isActive()) {
        _wheelSettle.stop();
        settle(0.0);
    }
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
