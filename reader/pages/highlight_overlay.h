#pragma once

#include "reader/pages/painter.h"
#include "reader/state/frame_watcher.h"

#include <QWidget>

namespace lumara {

struct ReaderState;
struct Setting;

// The layer over one page image that marks the entry being recited.
//
// It keeps no state between rebuilds: each rebuild reads locationIndex, locations and the
// setting's page and night mode, and paints the entry's region only when this is the current
// page and the index names one of its entries. It watches locationIndex and repaints itself
// alone; the page image under it is never rendered again for a highlight change.
class HighlightOverlay : public QWidget {
    Q_OBJECT

public:
    HighlightOverlay(const Setting &setting, ReaderState &state, QWidget *parent = nullptr);

    // The page whose entries this layer marks; the layer rebuilds at the next frame.
    void setPageIndex(int pageIndex);

    // Rebuild at the next frame (page change, night mode, new entries).
    void markNeedsRebuild() { _watcher.markNeedsRebuild(); }

    const MyPainter &currentPainter() const { return _painter; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    const Setting &_setting;
    ReaderState &_state;
    int _pageIndex = -1;
    MyPainter _painter;
    FrameWatcher _watcher;
};

} // namespace lumara
