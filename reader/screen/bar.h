#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

namespace lumara {

// What the top bar and the player bar share: a fixed height, one row of controls and a
// background colour painted behind them.
class Bar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    void setBackground(const QColor &color);
    QColor background() const { return _background; }

protected:
    enum class RowPlacement { trailing, centred };

    explicit Bar(QWidget *parent = nullptr);
    // Lays the controls out in one row; in a right-to-left layout the first is the rightmost.
    void layOutRow(const QList<QWidget *> &controls, RowPlacement placement);
    void paintEvent(QPaintEvent *event) override;

private:
    QColor _background;
};

} // namespace lumara
