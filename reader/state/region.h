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
    explicit Region(QPainterPath path) : path_(std::move(path)) {}

    const QPainterPath &path() const { return path_; }
    bool isEmpty() const { return path_.isEmpty(); }
    bool contains(QPointF point) const { return path_.contains(point); }
    QRectF boundingRect() const { return path_.boundingRect(); }

private:
    QPainterPath path_;
};

} // namespace lumara
