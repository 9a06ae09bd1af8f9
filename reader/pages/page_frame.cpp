/*
 * Loads the shared frame picture on the first draw and paints it over page images. A recorded
 * PageDrawing is preferred, as threads can draw it together; a picture that cannot be recorded
 * stays with its QSvgRenderer and is drawn by one thread at a time. The mutex guards the loading
 * and that second case.
 */
#include "reader/pages/page_frame.h"

#include "reader/pages/pages_log.h"

#include <QFile>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>

namespace lumara {

PageFrame::PageFrame(QString file) : _file(std::move(file))
{
}

// Defined here because destroying the unique_ptr needs the complete QSvgRenderer, which the header
// only declares.
PageFrame::~PageFrame() = default;

bool PageFrame::framesPage(int pageIndex)
{
    return pageIndex >= 2;
}

bool PageFrame::load()
{
    // Marked as loaded before the attempt, so a failure is neither retried nor logged again; later
    // calls find both members empty and return false.
    if (std::exchange(_loaded, true))
        return _drawing || _svg;
    QFile file(_file);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(pagesLog, "the page frame %s cannot be read (%s); pages are drawn without it", qPrintable(_file),
                  qPrintable(file.errorString()));
        return false;
    }
    // From the bytes, which may be gzip-compressed as the typesetter writes them.
    auto svg = std::make_unique<QSvgRenderer>(file.readAll());
    if (!svg->isValid()) {
        qCWarning(pagesLog, "the page frame %s is not a readable SVG image; pages are drawn without it",
                  qPrintable(_file));
        return false;
    }
    _drawing = PageDrawing::record(*svg);
    if (!_drawing)
        _svg = std::move(svg);
    return true;
}

void PageFrame::drawOver(QPainter &painter, QSizeF pageSize)
{
    QMutexLocker lock(&_mutex);
    if (!load())
        return;
    // The fallback renderer keeps the lock until the function returns.
    if (_drawing)
        lock.unlock();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (_drawing)
        _drawing->draw(painter, QRectF(QPointF(0, 0), pageSize));
    else
        _svg->render(&painter, QRectF(QPointF(0, 0), pageSize));
    painter.restore();
}

} // namespace lumara
