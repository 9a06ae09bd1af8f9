/*
 * Gives the bars their fixed height, their painted background and a single row of controls.
 */
#include "reader/screen/bar.h"

#include <QHBoxLayout>
#include <QPainter>

namespace lumara {

Bar::Bar(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
}

void Bar::setBackground(const QColor &color)
{
    if (color == _background)
        return;
    _background = color;
    update();
}

void Bar::layOutRow(const QList<QWidget *> &controls, RowPlacement placement)
{
    // Becomes this widget's layout. A widget accepts only one, so call this once per bar.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch before the controls takes the leading (right) side.
    row->addStretch();
    for (QWidget *control : controls)
        row->addWidget(control);
    // Equal stretches on both sides centre the controls.
    if (placement == RowPlacement::centred)
        row->addStretch();
}

void Bar::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), _background);
}

} // namespace lumara
