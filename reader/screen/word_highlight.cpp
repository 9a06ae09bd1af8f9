/*
 * Draws rounded marks over the words of a page image and follows the size of the layer beneath.
 * fade() starts the animation that lowers the opacity and ends by deleting the widget.
 */
#include "reader/screen/word_highlight.h"

#include <QEvent>
#include <QPainter>

namespace lumara {

WordHighlight::WordHighlight(QWidget *pageLayer, int pageIndex, QList<QRect> boxes, bool night)
    : QWidget(pageLayer), _pageIndex(pageIndex), _boxes(std::move(boxes)), _night(night)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(pageLayer->rect());
    pageLayer->installEventFilter(this);
    _fade.setStartValue(1.0);
    _fade.setEndValue(0.0);
    _fade.setDuration(kFadeMilliseconds);
    connect(&_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _opacity = value.toDouble();
        update();
    });
    // After the fade the object is gone, so whoever keeps a pointer to it needs a QPointer.
    connect(&_fade, &QVariantAnimation::finished, this, &QObject::deleteLater);
    show();
    raise();
}

QColor WordHighlight::colour(bool night)
{
    return night ? QColor(90, 160, 255, 110) : QColor(255, 190, 0, 110);
}

void WordHighlight::fade()
{
    if (_fade.state() != QAbstractAnimation::Running)
        _fade.start();
}

bool WordHighlight::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void WordHighlight::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(_opacity);
    // On a layer 500 wide the scale is 0.5: a box at x 200, 80 wide, is drawn at 100, 40 wide.
    // Heights use the same factor.
    const double scale = width() / kReferenceWidth;
    for (const QRect &box : std::as_const(_boxes)) {
        const QRectF shown(box.x() * scale, box.y() * scale, box.width() * scale, box.height() * scale);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour(_night));
        // Applied after scaling, in widget units: 2 wider at either side, 4 shorter at top and
        // bottom.
        painter.drawRoundedRect(shown.adjusted(-2, 4, 2, -4), 4, 4);
    }
}

} // namespace lumara
