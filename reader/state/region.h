#pragma once

#include <QPainterPath>
#include <QRectF>

namespace lumara {

// The highlight area of one entry: the union of its rectangles at the current window width.
// Immutable once made. QPainterPath is implicitly shared, so copies held by the entry list
// and by the overlays that paint it share one path and stay valid independently.
class Region {
public:
    Region() = default;
    explicit Region(QPainterPath path) : _path(std::move(path)) { }

    const QPainterPath &path() const { return _path; }
    bool isEmpty() const { return _path.isEmpty(); }
    bool contains(QPointF point) const { return _path.contains(point); }
    QRectF boundingRect() const { return _path.boundingRect(); }

private:
    QPainterPath _path;
};

} // namespace lumara
