/*
 * Shows the recitation speed on a bar button and offers the speeds in a popup menu. A choice in
 * the menu is only emitted: the face changes when the owner passes the speed back through
 * showSpeed. The menu works with texts, which are turned back into numbers by their position.
 */
#include "reader/screen/speed_button.h"

#include "reader/screen/keyboard_shortcuts.h"
#include "reader/screen/playback_speed.h"
#include "reader/screen/popup_menu.h"
#include "reader/screen/screen_colors.h"

#include <QPainter>

namespace lumara {

namespace {
// Keeps the order of offeredSpeeds(), on which the lookup of a chosen name depends.
QStringList speedNames()
{
    QStringList names;
    for (const double speed : offeredSpeeds())
        names.append(speedText(speed));
    return names;
}

// "السرعة ([ / ] / \)": the keys of slower, faster and the recorded speed, left to right.
QString speedToolTip()
{
    QStringList keys;
    for (const ShortcutRow &row : keyboardShortcuts()) {
        if (row.command == ReaderCommand::slower || row.command == ReaderCommand::faster
            || row.command == ReaderCommand::normalSpeed)
            keys.append(shortcutKeysText(row));
    }
    // The isolates keep the keys in left-to-right order inside the right-to-left tooltip.
    constexpr QChar kLeftToRightIsolate(0x2066);
    constexpr QChar kPopIsolate(0x2069);
    return QStringLiteral("%1 (%2%3%4)")
        .arg(SpeedButton::tr("السرعة"), kLeftToRightIsolate, keys.join(QStringLiteral(" / ")), kPopIsolate);
}
} // namespace

SpeedButton::SpeedButton(QWidget *parent)
    : BarButton(Glyph::speedometer, playerBarIconColor(), speedToolTip(), parent),
      _menu(new PopupMenu(speedNames(), this))
{
    setMenu(_menu);
    setPopupMode(QToolButton::InstantPopup);
    // Marking on opening means that showSpeed needn't touch the menu.
    connect(_menu, &QMenu::aboutToShow, this, [this] { _menu->setMarked({speedText(_speed)}); });
    connect(_menu, &PopupMenu::chosen, this, [this](const QString &name) {
        const QList<double> speeds = offeredSpeeds();
        const qsizetype row = speedNames().indexOf(name);
        // A name not in the list gives -1 and emits nothing.
        if (row >= 0)
            emit chosen(speeds[row]);
    });
}

void SpeedButton::showSpeed(double speed)
{
    if (speed == _speed)
        return;
    _speed = speed;
    update();
}

QString SpeedButton::speedShown() const
{
    return isNormalSpeed(_speed) ? QString() : speedText(_speed);
}

// At any speed but the normal one the base isn't called, so the number takes the dial's place on
// the disc.
void SpeedButton::paintEvent(QPaintEvent *event)
{
    const QString text = speedShown();
    if (text.isEmpty()) {
        BarButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    paintDisc(painter);
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(playerBarIconColor());
    painter.drawText(rect(), Qt::AlignCenter, text);
}

} // namespace lumara
