/*
 * Draws an arc whose place and length both follow one endless animation: each new value asks for a
 * repaint, which reads the value back.
 */
#include "reader/start/progress_indicator.h"

#include <QPainter>
#include <cmath>

namespace lumara {

namespace {
constexpr QRgb kArcColour = 0xFF2196F3;
constexpr double kStroke = 4.0;
} // namespace

ProgressIndicator::ProgressIndicator(QWidget *parent) : QWidget(parent)
{
    _turn.setStartValue(0.0);
    _turn.setEndValue(1.0);
    _turn.setDuration(1400);
    _turn.setLoopCount(-1);
    connect(&_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
    _turn.start();
}

void ProgressIndicator::paintEvent(QPaintEvent *)
{
    const double phase = _turn.currentValue().toDouble();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgba(kArcColour), kStroke);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const double inset = kStroke / 2;
    // The pen straddles its path, so a 32 wide circle with a stroke of 4 fills exactly 36.
    const QRectF circle(width() / 2.0 - kDiameter / 2.0 + inset, height() / 2.0 - kDiameter / 2.0 + inset,
                        kDiameter - kStroke, kDiameter - kStroke);
    // The arc turns once per cycle while its length grows and shrinks.
    const int start = int(-phase * 360.0 * 2.0 * 16.0);
    // Angles are in sixteenths of a degree. The span is 30 degrees at phase 0 and 1 and 270 at
    // 0.5, so the loop restarts without a jump.
    const int span = int((30.0 + 240.0 * std::sin(phase * M_PI)) * 16.0);
    painter.drawArc(circle, start, span);
}

} // namespace lumara
