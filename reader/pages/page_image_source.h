#pragma once

#include "reader/pages/page_drawing.h"
#include "reader/pages/page_image.h"

#include <QMutex>
#include <QString>
#include <memory>

class QSvgRenderer;

namespace lumara {

class PageFrame;
struct PageImageKey;

// One page's SVG file, read and parsed on its first draw and kept for every later one: the
// whole page at any width, or any tile of it. A page that cannot be read gives the same failed
// image every time.
//
// Safe to use from several threads. From its second draw, or its first tile, the parsed file
// is kept as a PageDrawing, which several threads draw at once and which draws of a tile walk
// only for the shapes in the tile (a page shown once at its size is drawn by QtSvg, which costs
// less than recording it first). A file that cannot be recorded is drawn by QtSvg throughout,
// one draw at a time.
class PageImageSource {
public:
    explicit PageImageSource(QString file);
    ~PageImageSource();

    // Draws the image or tile the key names, with the common frame over the page when frame
    // is given. Night mode turns every colour channel c into 255 - c and keeps alpha (c taken
    // as a straight, not premultiplied, colour), so transparent areas stay transparent.
    PageImage render(const PageImageKey &key, PageFrame *frame = nullptr);

private:
    // Reads and parses the file once; false when it cannot be drawn (the reason in _failure).
    bool load();

    const QString _file;
    QMutex _mutex;
    bool _loaded = false;
    bool _drawn = false;
    bool _recorded = false; // recording was tried
    // Once loaded, never changed: read without the lock.
    QRectF _viewBox;
    PageImage _failure; // the error when the file cannot be drawn
    // Once made, the drawing replaces the parsed file and is never changed.
    std::shared_ptr<const PageDrawing> _drawing;
    std::unique_ptr<QSvgRenderer> _svg;
};

} // namespace lumara
