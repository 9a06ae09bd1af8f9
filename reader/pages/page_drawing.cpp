/*
 * Plays an SVG picture once into a paint engine that stores shapes, then replays those shapes at
 * any size. QSvgRenderer paints on a RecordingDevice, whose engine, the recorder, copies each path
 * with the painter state in force into the PageDrawing. Anything the recorder cannot store clears
 * its complete flag, and record then gives up the whole drawing. Drawing maps the stored shapes
 * from the view box onto the target, skips those beyond the device and paints the rest in recorded
 * order, which later shapes covering earlier ones depend on.
 */
#include "reader/pages/page_drawing.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QSvgRenderer>
#include <cmath>

namespace lumara {

// A paint engine that keeps what it is asked to draw instead of drawing it.
class PageDrawingRecorder : public QPaintEngine {
public:
    // AllFeatures keeps QPainter from emulating what an engine lacks, so paths arrive in their own
    // coordinates with the transform beside them. QPaintEngine's defaults break lines, rectangles
    // and ellipses down into drawPath and drawPolygon.
    explicit PageDrawingRecorder(PageDrawing &drawing) : QPaintEngine(AllFeatures), _drawing(drawing) { }

    bool complete() const { return _complete; }

    // QPainter stays inactive when begin returns false, and nothing would be recorded.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState &state) override
    {
        // Only the parts flagged dirty are new; the others keep the value of an earlier update,
        // which is why they live in members.
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyPen)
            _pen = state.pen();
        if (dirty & DirtyBrush)
            _brush = state.brush();
        if (dirty & DirtyTransform)
            _transform = state.transform();
        if (dirty & DirtyOpacity)
            _opacity = state.opacity();
        if (dirty & DirtyCompositionMode)
            _composition = state.compositionMode();
        if (dirty & (DirtyClipEnabled | DirtyClipPath | DirtyClipRegion))
            _clipped = state.isClipEnabled() && state.clipOperation() != Qt::NoClip;
        // An opaque background would paint behind patterns and text, which a Shape has no field
        // for.
        if ((dirty & DirtyBackgroundMode) && state.backgroundMode() == Qt::OpaqueMode)
            _complete = false;
    }

    void drawPath(const QPainterPath &path) override { keep(path, _brush); }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        if (mode != PolylineMode)
            path.closeSubpath();
        // A convex polygon gets the odd-even rule, which fills it just as the winding rule would.
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        // A polyline is an open line that Qt never fills, so the current brush must not reach it.
        keep(path, mode == PolylineMode ? QBrush(Qt::NoBrush) : _brush);
    }

    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { _complete = false; }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        _complete = false;
    }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { _complete = false; }

private:
    void keep(const QPainterPath &path, const QBrush &brush)
    {
        // Noted before the early return below, so even an invisible shape under a clip makes the
        // recording incomplete.
        if (_clipped)
            _complete = false;
        const bool stroked = _pen.style() != Qt::NoPen && _pen.brush().style() != Qt::NoBrush;
        if (!stroked && brush.style() == Qt::NoBrush)
            return;
        PageDrawing::Shape shape {
            path, _transform, stroked ? _pen : QPen(Qt::NoPen), brush, _opacity, _composition, QRectF(), std::nullopt};
        // The control points enclose the curve, so this rectangle may be too large but never too
        // small, and costs less than exact bounds.
        QRectF bounds = path.controlPointRect();
        if (stroked) {
            // Wide enough for any join and cap; a cosmetic pen's width is in device pixels,
            // allowed for when drawing.
            const qreal reach =
                _pen.isCosmetic() ? 0.0 : qMax<qreal>(_pen.widthF(), 1.0) * qMax<qreal>(_pen.miterLimit(), 2.0);
            // For example, a pen 3 wide with a miter limit of 2 widens the bounds by 6 on each
            // side; one 0.5 wide counts as 1.
            bounds.adjust(-reach, -reach, reach, reach);
        }
        shape.bounds = _transform.mapRect(bounds);
        // Without rotation or shear a rectangle stays a rectangle once mapped. Splitting also
        // gives each part its own bounds, so a tile can skip the far ones.
        if (!stroked && _transform.type() <= QTransform::TxScale) {
            if (const std::optional<QList<QRectF>> rectangles = apartRectangles(path)) {
                for (const QRectF &rectangle : *rectangles) {
                    PageDrawing::Shape part = shape;
                    // The path is emptied because draw uses the rectangle whenever it is set.
                    part.path = QPainterPath();
                    part.rectangle = rectangle;
                    part.bounds = _transform.mapRect(rectangle);
                    _drawing._shapes.push_back(std::move(part));
                }
                return;
            }
        }
        _drawing._shapes.push_back(std::move(shape));
    }

    // The rectangles the path is made of, when it is made only of rectangles with their sides
    // along the axes, so far apart that filled one by one they give the same pixels as the
    // path filled whole.
    static std::optional<QList<QRectF>> apartRectangles(const QPainterPath &path)
    {
        // Farther apart than the reach of an anti-aliased edge at any size a page is drawn.
        constexpr qreal kApart = 2.0;
        QList<QRectF> rectangles;
        int start = 0;
        while (start < path.elementCount()) {
            int end = start + 1;
            // Gathers one subpath: a move and the lines after it. A curve ends the run, and then
            // fails the MoveTo test as the start of the next one.
            while (end < path.elementCount() && path.elementAt(end).type == QPainterPath::LineToElement)
                ++end;
            if (path.elementAt(start).type != QPainterPath::MoveToElement)
                return std::nullopt;
            QList<QPointF> corners;
            for (int i = start; i < end; ++i)
                corners.append(path.elementAt(i));
            // A closed rectangle repeats its first corner as a fifth point; an open one has four,
            // and filling closes it.
            if (corners.size() == 5 && corners.last() == corners.first())
                corners.removeLast();
            if (corners.size() != 4)
                return std::nullopt;
            const QPointF &a = corners[0], &b = corners[1], &c = corners[2], &d = corners[3];
            // The first side may run horizontally or vertically; either way the corners must
            // alternate between the two directions.
            const bool sidesAlongAxes = (a.y() == b.y() && b.x() == c.x() && c.y() == d.y() && d.x() == a.x())
                || (a.x() == b.x() && b.y() == c.y() && c.x() == d.x() && d.y() == a.y());
            if (!sidesAlongAxes)
                return std::nullopt;
            // The outline may start at any corner: from (10,10) to (0,0) the width is -10, which
            // normalized turns into a rectangle at (0,0), 10 wide.
            const QRectF rectangle = QRectF(corners[0], corners[2]).normalized();
            for (const QRectF &other : std::as_const(rectangles)) {
                // Overlapping parts would blend twice or fill a hole the fill rule leaves open.
                // With one rectangle ending at x = 10, a neighbour in the same rows starting at 11
                // is refused and one starting at 13 is accepted.
                if (rectangle.adjusted(-kApart, -kApart, kApart, kApart).intersects(other))
                    return std::nullopt;
            }
            rectangles.append(rectangle);
            start = end;
        }
        if (rectangles.isEmpty())
            return std::nullopt;
        return rectangles;
    }

    PageDrawing &_drawing;
    bool _complete = true;
    bool _clipped = false;
    QPen _pen;
    QBrush _brush;
    QTransform _transform;
    qreal _opacity = 1.0;
    QPainter::CompositionMode _composition = QPainter::CompositionMode_SourceOver;
};

namespace {

// The paint device of the recorder: as large as the picture, at the resolution of an image.
class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(PageDrawingRecorder &engine, QSize size) : _engine(engine), _size(size) { }
    QPaintEngine *paintEngine() const override { return &_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
            case PdmWidth:
                return _size.width();
            case PdmHeight:
                return _size.height();
            case PdmWidthMM:
                // Kept in step with the 96 dots per inch below: 960 pixels give 254 mm.
                return qRound(_size.width() * 25.4 / 96.0);
            case PdmHeightMM:
                return qRound(_size.height() * 25.4 / 96.0);
            case PdmNumColors:
                return INT_MAX;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // The ratio 1 in Qt's fixed-point form; devicePixelRatioF divides by the same
                // scale.
                return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    PageDrawingRecorder &_engine;
    QSize _size;
};

} // namespace

std::optional<PageDrawing> PageDrawing::record(QSvgRenderer &svg)
{
    PageDrawing drawing;
    drawing._viewBox = svg.viewBoxF();
    if (drawing._viewBox.isEmpty())
        return std::nullopt;
    PageDrawingRecorder recorder(drawing);
    // A view box 0.4 by 100 rounds to 0 by 100, and expandedTo makes that 1 by 100.
    RecordingDevice device(recorder, drawing._viewBox.size().toSize().expandedTo(QSize(1, 1)));
    {
        // The inner block ends the painter before complete() is read.
        QPainter painter(&device);
        // Rendering the view box onto itself adds no scaling, so the recorded transforms lead to
        // the picture's own coordinates.
        svg.render(&painter, drawing._viewBox);
    }
    if (!recorder.complete())
        return std::nullopt;
    return drawing;
}

void PageDrawing::draw(QPainter &painter, const QRectF &target) const
{
    if (_viewBox.isEmpty() || target.isEmpty())
        return;
    // The picture's coordinates mapped onto target, as QSvgRenderer maps its view box.
    const qreal scaleX = target.width() / _viewBox.width();
    const qreal scaleY = target.height() / _viewBox.height();
    // With a view box at x = 5, 100 wide, and a target at x = 10, 200 wide, the scale is 2 and the
    // offset 10 - 5 * 2 = 0, so x = 5 lands on 10.
    const QTransform onTarget(scaleX, 0, 0, scaleY, target.x() - _viewBox.x() * scaleX,
                              target.y() - _viewBox.y() * scaleY);
    // Taken before the loop, since setTransform replaces the world transform for each shape.
    const QTransform base = painter.worldTransform();
    const QTransform toDevice = onTarget * painter.deviceTransform();
    // Shapes reaching no pixel of the device are left out; two pixels more keep their
    // anti-aliased edges.
    const QPaintDevice *device = painter.device();
    const qreal ratio = device->devicePixelRatioF();
    const QRectF deviceArea = QRectF(0, 0, device->width() * ratio, device->height() * ratio).adjusted(-2, -2, 2, 2);
    // Scaled and moved only, as pages are: the device's area is taken into the picture's
    // coordinates once, and each shape's bounds compared as they are (a tile of a page meets
    // a few dozen of its thousands of shapes).
    std::optional<QRectF> areaInPicture;
    if (toDevice.type() <= QTransform::TxScale && toDevice.isInvertible())
        areaInPicture = toDevice.inverted().mapRect(deviceArea);
    const qreal opacity = painter.opacity();
    painter.save();
    for (const Shape &shape : _shapes) {
        const bool cosmetic = shape.pen.style() != Qt::NoPen && shape.pen.isCosmetic();
        if (areaInPicture && !cosmetic) {
            if (!shape.bounds.intersects(*areaInPicture))
                continue;
        } else {
            // Reached under rotation or shear, and by cosmetic pens, whose width does not scale
            // with the picture and so can only be added in device pixels.
            QRectF reach = toDevice.mapRect(shape.bounds);
            if (cosmetic) {
                const qreal width = qMax<qreal>(shape.pen.widthF(), 1.0) * 2;
                reach.adjust(-width, -width, width, width);
            }
            if (!reach.intersects(deviceArea))
                continue;
        }
        // Qt applies the leftmost transform first: path to picture, picture to target, then the
        // caller's own.
        painter.setTransform(shape.transform * onTarget * base);
        painter.setPen(shape.pen);
        painter.setBrush(shape.brush);
        // Multiplied, so a caller painting at 0.5 sees a shape recorded at 0.5 drawn at 0.25.
        painter.setOpacity(opacity * shape.opacity);
        painter.setCompositionMode(shape.composition);
        if (shape.rectangle)
            painter.drawRect(*shape.rectangle);
        else
            painter.drawPath(shape.path);
    }
    painter.restore();
}

} // namespace lumara
