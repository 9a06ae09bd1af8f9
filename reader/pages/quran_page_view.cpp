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
      _scroll(double(std::clamp<std::int64_t>(setting.page, 0, kLastPageIndex))), _lastReported(int(_scroll))
{
    connect(&_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setScrollPosition(value.toDouble()); });

    connect(&_press, &PressTracker::tapped, this, [this] { emit tapped(); });
    connect(&_press, &PressTracker::longPressed, this, &QuranPageView::pressedLong);
    connect(&_press, &PressTracker::dragStarted, this,
            [this](Qt::Orientation orientation) { _draggingHorizontally = orientation == Qt::Horizontal; });
    connect(&_press, &PressTracker::dragged, this, &QuranPageView::dragged);
    connect(&_press, &PressTracker::dragFinished, this, [this](QPointF velocity) {
        if (std::exchange(_draggingHorizontally, false))
            settle(velocity.x() / qMax(1, width()));
    });

    _wheelSettle.setSingleShot(true);
    _wheelSettle.setInterval(kWheelSettleMs);
    connect(&_wheelSettle, &QTimer::timeout, this, [this] { settle(0.0); });
    _resizeSettle.setSingleShot(true);
    _resizeSettle.setInterval(kResizeSettleMilliseconds);
    connect(&_resizeSettle, &QTimer::timeout, this, &QuranPageView::reportResize);

    layoutItems();
}

int QuranPageView::currentPage() const
{
    return int(std::lround(_scroll));
}

double QuranPageView::pageWidth() const
{
    if (_laidOutSize)
        return width();
    // Asked before the first layout (the first page load starts with the pager): the pager
    // fills the window, so the window's width is the one it will have. Remembered, so the
    // first layout can tell whether it differs.
    const double width = window()->width();
    _widthBeforeLayout = width;
    return width;
}

bool QuranPageView::imagesReady() const
{
    if (_renderer->pendingCount() != 0)
        return false;
    for (int page = currentPage() - 1; page <= currentPage() + 1; ++page) {
        const PageItem *item = pageItem(page);
        if (item && !item->imageReady())
            return false;
    }
    return true;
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
    setScrollPosition(std::clamp(pageIndex, 0, kLastPageIndex));
}

void QuranPageView::animateToNextPage()
{
    const int target = currentPage() + 1;
    if (target <= kLastPageIndex)
        animateTo(target, kTurnMilliseconds, turnCurve());
}

void QuranPageView::animateToPreviousPage()
{
    const int target = currentPage() - 1;
    if (target >= 0)
        animateTo(target, kTurnMilliseconds, turnCurve());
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
    _scroll = std::clamp(scroll, 0.0, double(kLastPageIndex));
    layoutItems();
    reportPage();
}

void QuranPageView::reportPage()
{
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
    // The pages in view and one more on either side.
    const int first = std::max(0, int(std::floor(_scroll)) - 1);
    const int last = std::min(kLastPageIndex, int(std::ceil(_scroll)) + 1);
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
            _items.push_back(item);
        }
        item->showPage(page);
    }
    for (PageItem *item : spare) {
        _items.erase(std::find(_items.begin(), _items.end(), item));
        delete item;
    }

    for (PageItem *item : _items) {
        // Page i + 1 lies one width to the left of page i.
        const int x = int(std::lround((_scroll - item->pageIndex()) * width()));
        item->setGeometry(x, 0, width(), height());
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
    const int visible = currentPage();
    if (PageItem *item = pageItem(visible)) {
        keys.append(item->imageKey());
        _renderer->request(keys.back(), PageImageRenderer::Priority::visible);
    }
    for (PageItem *item : _items) {
        if (item->pageIndex() == visible)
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
    target = std::clamp(target, 0, kLastPageIndex);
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
    if (_draggingHorizontally) {
        // The hand holding the page wins over a page turn started meanwhile.
        stopAnimation();
        scrollHorizontally(delta.x());
    } else if (PageItem *item = pageItem(currentPage())) {
        item->scrollVertically(-delta.y());
    }
}

void QuranPageView::scrollHorizontally(double pixels)
{
    // Moving the page to the right brings in the next page from the left.
    setScrollPosition(_scroll + pixels / qMax(1, width()));
}

void QuranPageView::pressedLong(QPointF position)
{
    const QPoint point = position.toPoint();
    for (PageItem *item : _items) {
        if (item->geometry().contains(point)) {
            emit longPressed(position - item->pos() - item->imageRect().topLeft());
            return;
        }
    }
}

void QuranPageView::resizeEvent(QResizeEvent *event)
{
    // The first layout is no change of size, unless a page was loaded for another width.
    const QSize size = event->size();
    const bool changed =
        _laidOutSize ? size != *_laidOutSize : (_widthBeforeLayout && *_widthBeforeLayout != size.width());
    _laidOutSize = size;
    layoutItems();
    if (changed)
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
    _press.press(event->position());
}

void QuranPageView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a quick double tap is a press like any other.
    mousePressEvent(event);
}

void QuranPageView::mouseMoveEvent(QMouseEvent *event)
{
    if (_press.active())
        _press.move(event->position());
}

void QuranPageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !_press.active())
        return;
    _press.release(event->position());
    if (_animation.state() != QAbstractAnimation::Running && _scroll != std::round(_scroll))
        settle(0.0);
}

void QuranPageView::wheelEvent(QWheelEvent *event)
{
    event->accept();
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
        _wheelSettle.start();
    } else if (PageItem *item = pageItem(currentPage())) {
        item->scrollVertically(-down);
    }
    if (event->phase() == Qt::ScrollEnd && _wheelSettle.isActive()) {
        _wheelSettle.stop();
        settle(0.0);
    }
}

} // namespace lumara
