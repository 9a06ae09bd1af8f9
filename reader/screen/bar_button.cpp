#include "reader/screen/bar_button.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace lumara {

BarButton::BarButton(Glyph glyph, const QColor &color, const QString &toolTip, QWidget *parent)
    : QToolButton(parent), glyph_(glyph), color_(color)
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
    if (glyph == glyph_)
        return;
    glyph_ = glyph;
    setIcon(glyphIcon(glyph, color_));
}

void BarButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.features &= ~QStyleOptionToolButton::HasMenu;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

} // namespace lumara
