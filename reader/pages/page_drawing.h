#pragma once

#include <QBrush>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QTransform>
#include <optional>
#include <vector>

class QSvgRenderer;

namespace lumara {

// A parsed SVG picture recorded once as the list of shapes it fills and strokes, each with its
// place, pen, brush and bounds, so that a tile of a large page draws only the shapes that
// reach it: QSvgRenderer walks every element of the picture on every draw, however little of
// it lands in the image drawn into.
//
// Read-only once made: any number of threads may draw one drawing at once.
class PageDrawing {
public:
    // The picture of svg, or nullopt when it uses what a recording does not keep (images,
    // clipping): such a picture is drawn by svg itself. Text is kept as the outlines of its
    // glyphs (the typeset pages hold none).
    static std::optional<PageDrawing> record(QSvgRenderer &svg);

    // Draws the picture into target, as QSvgRenderer::render does, leaving out the shapes that
    // fall outside the painter's device.
    void draw(QPainter &painter, const QRectF &target) const;

    // Shapes recorded.
    int shapeCount() const { return int(_shapes.size()); }

private:
    struct Shape {
        QPainterPath path;
        QTransform transform; // from the path's coordinates to the picture's
        QPen pen;
        QBrush brush;
        qreal opacity = 1.0;
        QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
        QRectF bounds; // in the picture's coordinates, pen included
        // Set when the shape is this rectangle (filled, unstroked, not rotated), which the
        // painter fills without walking the whole of its edges, however far beyond the image
        // they run (as the long rules of a page's border do beyond a tile).
        std::optional<QRectF> rectangle;
    };
    friend class PageDrawingRecorder;

    QRectF _viewBox;
    std::vector<Shape> _shapes;
};

} // namespace lumara
