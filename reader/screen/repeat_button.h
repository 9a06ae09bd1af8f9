#pragma once

#include "reader/screen/bar_button.h"

namespace lumara {

class ReaderState;

// The repeat control: the repeat glyph with a badge showing how many times each verse is
// played. It follows repetitionCount and repaints alone when the count changes.
class RepeatButton : public BarButton {
    Q_OBJECT
public:
    explicit RepeatButton(const ReaderState &readerState, QWidget *parent = nullptr);

    // The text the badge shows.
    QString badgeText() const;
    // The badge's area inside the button.
    QRect badgeRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const ReaderState &_readerState;
};

} // namespace lumara
