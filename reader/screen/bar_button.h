#pragma once

#include "reader/screen/bar_icons.h"

#include <QToolButton>

class QPainter;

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

    // The pointer is over the button now. The toolkit's own record can outlast a menu the
    // button opened (the pointer left while the menu held it), so the pointer is asked.
    bool hovered() const;

protected:
    // Draws the glyph alone (no panel, no drop-down arrow for a button with a menu).
    void paintEvent(QPaintEvent *event) override;
    // The faint white disc of a hovered or pressed button.
    void paintDisc(QPainter &painter);
    // A button with a menu returns from here once the menu has closed: it is drawn again then,
    // so no hover disc stays behind.
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Glyph _glyph;
    QColor _color;
};

} // namespace lumara
