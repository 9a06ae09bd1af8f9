#pragma once

#include "reader/pages/highlight_painter.h"

#include <QWidget>

namespace lumara {

class ReaderState;
struct Setting;

// The layer over one page image that marks the entry being recited.
//
// It keeps no state of its own beyond its page: what it paints is made from locationIndex,
// locations and the setting's page and night mode as they are when it paints, and it marks
// the entry's region only when this is the current page and the index names one of its
// entries. It repaints itself alone when locationIndex changes; the page image under it is
// never rendered again for a highlight change.
class HighlightOverlay : public QWidget {
    Q_OBJECT

public:
    HighlightOverlay(const Setting &setting, const ReaderState &state, QWidget *parent = nullptr);

    // The page whose entries this layer marks; the layer repaints at the next frame.
    void setPageIndex(int pageIndex);

    // What the layer paints now.
    HighlightPainter currentPainter() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const Setting &_setting;
    const ReaderState &_state;
    int _pageIndex = -1;
};

} // namespace lumara
