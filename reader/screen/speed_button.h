#pragma once

#include "reader/screen/bar_button.h"

namespace lumara {

class PopupMenu;

// The speed control of the player bar: a dial at the recorded speed, the speed itself
// ("1.25×") at any other, so the bar shows when recitation is slower or faster. It opens a
// menu of every offered speed, the current one marked; choosing one emits chosen().
class SpeedButton : public BarButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget *parent = nullptr);

    // Shows the player's speed; repaints when it differs from the one shown.
    void showSpeed(double speed);
    // The text the button shows instead of the dial; empty at the recorded speed.
    QString speedShown() const;
    PopupMenu *menu() const { return _menu; }

signals:
    void chosen(double speed);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double _speed = 1.0;
    PopupMenu *_menu;
};

} // namespace lumara
