#pragma once

#include "reader/pages/page_drawing.h"

#include <QByteArray>
#include <QMutex>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QSvgRenderer;

namespace lumara {

// The ornamented border most pages share, kept in its own page-sized picture (frame.svg beside
// the readings' folders) and drawn over each page as it is rendered, whole or tile by tile: the
// file is read and parsed once, and drawing it touches only the pixels of its thin rules and
// ornaments. The two opening pages, whose text block is narrower, carry their own border.
//
// Safe to use from several render threads at once (see PageDrawing).
class PageFrame {
public:
    explicit PageFrame(QString file);
    ~PageFrame();

    // Whether the page draws the common frame rather than a border of its own.
    static bool framesPage(int pageIndex);

    // Draws the frame in its own colours through painter, whose coordinates are those of a
    // page image of pageSize pixels (moved, for a tile). A frame that cannot be read draws
    // nothing, said once on stderr.
    void drawOver(QPainter &painter, QSizeF pageSize);

private:
    bool load();

    QString _file;
    QMutex _mutex;
    bool _loaded = false;
    // Once loaded, never changed: read without the lock.
    std::optional<PageDrawing> _drawing;
    std::unique_ptr<QSvgRenderer> _svg; // kept only when there is no drawing
};

} // namespace lumara
