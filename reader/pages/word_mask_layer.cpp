/*
 * Paints one filled rectangle over each hidden word of a page. A new page index or the masks'
 * changed signal schedules a repaint, and paintEvent then asks coveredAreas, which fetches the
 * boxes afresh.
 */
#include "reader/pages/word_mask_layer.h"

#include "reader/pages/word_masks.h"

#include <QPainter>
#include <cmath>

namespace lumara {

WordMaskLayer::WordMaskLayer(const WordMasks &masks, QWidget *parent) : QWidget(parent), _masks(masks)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(&_masks, &WordMasks::changed, this, qOverload<>(&QWidget::update));
}

void WordMaskLayer::setPageIndex(int pageIndex)
{
    if (pageIndex == _pageIndex)
        return;
    _pageIndex = pageIndex;
    update();
}

QList<QRectF> WordMaskLayer::coveredAreas() const
{
    QList<QRectF> areas;
    if (_pageIndex < 0 || width() <= 0)
        return areas;
    // At a width of 500 the scale is 0.5. With a device ratio of 1.5, a box from 101 to 151 spans
    // device pixels 75.75 to 113.25, so 75 to 114 is covered, which is 50 to 76 in layer
    // coordinates.
    const double scale = width() / WordMasks::kReferenceWidth;
    const double ratio = devicePixelRatioF();
    for (const QRect &box : _masks.hiddenBoxes(_pageIndex)) {
        // Outward to whole device pixels: a pixel that holds any of the word's ink is covered.
        const double left = std::floor(box.left() * scale * ratio);
        const double top = std::floor(box.top() * scale * ratio);
        const double right = std::ceil((box.left() + box.width()) * scale * ratio);
        const double bottom = std::ceil((box.top() + box.height()) * scale * ratio);
        areas.append(QRectF(left / ratio, top / ratio, (right - left) / ratio, (bottom - top) / ratio));
    }
    return areas;
}

void WordMaskLayer::paintEvent(QPaintEvent *)
{
    const QList<QRectF> areas = coveredAreas();
    if (areas.isEmpty())
        return;
    QPainter painter(this);
    for (const QRectF &area : areas)
        painter.fillRect(area, _masks.colour());
}

} // namespace lumara
