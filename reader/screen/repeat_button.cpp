/*
 * Paints a rounded badge with the repetition count over the glyph that the base button draws. No
 * count is stored here: the text is read from the reader state at each paint, and the state's
 * change signal only asks for a repaint. The state must therefore outlive the button.
 */
#include "reader/screen/repeat_button.h"

#include "reader/screen/keyboard_shortcuts.h"
#include "reader/screen/screen_colors.h"
#include "reader/state/reader_state.h"

#include <QPainter>
#include <algorithm>

namespace lumara {

namespace {
constexpr QRgb kBadgeColour = 0xFFB3261E; // a deep red that stands out on the bar
constexpr QRgb kBadgeLabel = 0xFFFFFFFF;
constexpr int kBadgeHeight = 16;
} // namespace

RepeatButton::RepeatButton(const ReaderState &readerState, QWidget *parent)
    : BarButton(Glyph::repeat, playerBarIconColor(), shortcutToolTip(ReaderCommand::repeatCount), parent),
      _readerState(readerState)
{
    connect(&readerState, &ReaderState::repetitionCountChanged, this, qOverload<>(&QWidget::update));
}

QString RepeatButton::badgeText() const
{
    return QString::number(_readerState.repetitionCount);
}

// The advance of the text plus 8 is raised to at least the height: an advance of 7 gives 16, a
// circle, and an advance of 14 gives 22, a pill.
QRect RepeatButton::badgeRect() const
{
    // At the top end corner of the glyph: top left in a right-to-left layout.
    const int width = std::max(kBadgeHeight, fontMetrics().horizontalAdvance(badgeText()) + 8);
    const int top = 4;
    const int x = isRightToLeft() ? 6 : this->width() - 6 - width;
    return QRect(x, top, width, kBadgeHeight);
}

void RepeatButton::paintEvent(QPaintEvent *event)
{
    // The base goes first, or its glyph would cover the badge.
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
    painter.drawText(badge, Qt::AlignCenter, badgeText());
}

} // namespace lumara
