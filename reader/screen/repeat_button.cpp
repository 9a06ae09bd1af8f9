#include "reader/screen/repeat_button.h"

#include "reader/screen/screen_colors.h"

#include <QPainter>
#include <algorithm>

namespace lumara {

namespace {
constexpr QRgb kBadgeColour = 0xFFB3261E; // the theme's error colour
constexpr QRgb kBadgeLabel = 0xFFFFFFFF;  // content on the error colour
constexpr int kBadgeHeight = 16;
} // namespace

RepeatButton::RepeatButton(Observable<int> &repetitionCount, QWidget *parent)
    : BarButton(Glyph::repeat, playerBarIconColor(), QString(), parent), _count(repetitionCount),
      _badge(QString::number(repetitionCount.value())), _watcher([this] {
          _badge = QString::number(_count.value());
          update();
      })
{
    _watcher.watch(repetitionCount);
}

QRect RepeatButton::badgeRect() const
{
    // At the top end corner of the glyph: top left in a right-to-left layout.
    const int width = std::max(kBadgeHeight, fontMetrics().horizontalAdvance(_badge) + 8);
    const int top = 4;
    const int x = isRightToLeft() ? 6 : this->width() - 6 - width;
    return QRect(x, top, width, kBadgeHeight);
}

void RepeatButton::paintEvent(QPaintEvent *event)
{
    BarButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect badge = badgeRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kBadgeColour));
    painter.drawRoundedRect(badge, kBadgeHeight / 2.0, kBadgeHeight / 2.0);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(kBadgeLabel));
    painter.drawText(badge, Qt::AlignCenter, _badge);
}

} // namespace lumara
