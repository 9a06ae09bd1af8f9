#pragma once

#include "reader/screen/bar_icons.h"

#include <QToolButton>

namespace lumara {

// An icon button of the bars: 48 x 48 logical pixels with a 24 pixel glyph, no focus (the
// keyboard belongs to the page), an optional tooltip.
class BarButton : public QToolButton {
    Q_OBJECT
public:
    BarButton(Glyph glyph, const QColor &color, const QString &toolTip, QWidget *parent = nullptr);

    static constexpr int kSize = 48;

    Glyph glyph() const { return _glyph; }
    void setGlyph(Glyph glyph);

protected:
    // Draws the glyph alone (no panel, no drop-down arrow for a button with a menu).
    void paintEvent(QPaintEvent *event) override;

private:
    Glyph _glyph;
    QColor _color;
};

} // namespace lumara
