/*
 * Paints a bar button by hand: the disc while it is hovered or pressed, then the icon over it. The
 * disc depends on pointer state read at paint time, so the press and leave handlers ask for a
 * repaint after the base class has done its work. The icon is built in the constructor and again
 * only when the glyph changes.
 */
#include "reader/screen/bar_button.h"

#include <QCursor>
#include <QPainter>

namespace lumara {

BarButton::BarButton(Glyph glyph, const QColor &color, const QString &toolTip, QWidget *parent)
    : QToolButton(parent), _glyph(glyph), _color(color)
{
    setFixedSize(kSize, kSize);
    setIconSize(QSize(24, 24));
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(toolTip);
    setIcon(glyphIcon(glyph, color));
}

void BarButton::setGlyph(Glyph glyph)
{
    if (glyph == _glyph)
        return;
    _glyph = glyph;
    setIcon(glyphIcon(glyph, _color));
}

bool BarButton::hovered() const
{
    return underMouse() && rect().contains(mapFromGlobal(QCursor::pos()));
}

void BarButton::mousePressEvent(QMouseEvent *event)
{
    QToolButton::mousePressEvent(event);
    update();
}

void BarButton::leaveEvent(QEvent *event)
{
    QToolButton::leaveEvent(event);
    update();
}

void BarButton::paintEvent(QPaintEvent *)
{
    // Drawn here rather than by the style: the style's raised panel would light up the
    // translucent bar. A hovered or pressed button shows a faint white disc instead.
    QPainter painter(this);
    paintDisc(painter);
    // Centres the icon: a 48 pixel button with a 24 pixel icon leaves 12 on each side.
    const QRect glyph(QPoint((width() - iconSize().width()) / 2, (height() - iconSize().height()) / 2), iconSize());
    icon().paint(&painter, glyph, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

void BarButton::paintDisc(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (isEnabled() && (isDown() || hovered())) {
        painter.setPen(Qt::NoPen);
        // Pressed wins over hovered: alpha 61 of 255 is about 24 percent white, 31 about 12.
        painter.setBrush(QColor(255, 255, 255, isDown() ? 61 : 31));
        painter.drawEllipse(rect().adjusted(2, 2, -2, -2));
    }
}

} // namespace lumara
