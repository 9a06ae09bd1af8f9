#pragma once

#include "reader/screen/bar_button.h"
#include "reader/state/frame_watcher.h"
#include "reader/state/observable.h"

namespace lumara {

// The repeat control: the repeat glyph with a badge showing how many times each verse is
// played. It watches the count and repaints alone when the count changes.
class RepeatButton : public BarButton {
    Q_OBJECT
public:
    RepeatButton(Observable<int> &repetitionCount, QWidget *parent = nullptr);

    // The text the badge shows now.
    QString badgeText() const { return _badge; }
    // The badge's area inside the button.
    QRect badgeRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Observable<int> &_count;
    QString _badge;
    FrameWatcher _watcher;
};

} // namespace lumara
