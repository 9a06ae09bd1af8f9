#include "reader/pages/painter.h"

#include <QPainter>

namespace lumara {

MyPainter::MyPainter(Region path, bool nightMode) : _path(std::move(path)), _nightMode(nightMode)
{
}

QColor MyPainter::highlightColour(bool nightMode)
{
    return QColor::fromRgba(nightMode ? 0x40FFFFFFu : 0x30CD5C5Cu);
}

void MyPainter::paint(QPainter &painter, QSizeF) const
{
    if (_path.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillPath(_path.path(), highlightColour(_nightMode));
    painter.restore();
}

} // namespace lumara
