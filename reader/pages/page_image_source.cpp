#include "reader/pages/page_image_source.h"

#include "reader/pages/image_buffers.h"
#include "reader/pages/page_frame.h"
#include "reader/pages/page_image_key.h"
#include "reader/pages/tile_buffers.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>

namespace lumara {

PageImageSource::PageImageSource(QString file) : _file(std::move(file))
{
    _failure.file = _file;
}

PageImageSource::~PageImageSource() = default;

bool PageImageSource::load()
{
    if (std::exchange(_loaded, true))
        return _failure.error.isEmpty();
    QFile source(_file);
    if (!QFileInfo(_file).isFile()) {
        _failure.error = QStringLiteral("no such file");
        _failure.fileMissing = true;
        return false;
    }
    if (!source.open(QIODevice::ReadOnly)) {
        _failure.error = QStringLiteral("cannot read the file");
        return false;
    }
    // From the bytes rather than the file name, QtSvg also reads images stored compressed
    // with gzip, as the typesetter writes them.
    auto svg = std::make_unique<QSvgRenderer>(source.readAll());
    if (!svg->isValid() || svg->viewBoxF().isEmpty()) {
        _failure.error = QStringLiteral("not a readable SVG image");
        return false;
    }
    _viewBox = svg->viewBoxF();
    _svg = std::move(svg);
    return true;
}

PageImage PageImageSource::render(const PageImageKey &key, PageFrame *frame)
{
    QMutexLocker lock(&_mutex);
    if (!load())
        return _failure;
    if (!_recorded && (_drawn || key.isTile())) {
        _recorded = true;
        if (std::optional<PageDrawing> drawing = PageDrawing::record(*_svg)) {
            _drawing = std::make_shared<const PageDrawing>(std::move(*drawing));
            _svg.reset();
        }
    }
    _drawn = true;
    // QtSvg's draws take turns; the drawing's need no lock.
    const std::shared_ptr<const PageDrawing> drawing = _drawing;
    if (drawing)
        lock.unlock();

    PageImage result;
    result.file = _file;
    result.pictureAspectRatio = _viewBox.height() / _viewBox.width();
    const int width = qMax(1, key.pixelWidth);
    const int height = qMax(1, qRound(width * result.pictureAspectRatio));
    const QRect page(0, 0, width, height);
    result.area = key.isTile() ? key.tileArea() & page : page;
    if (result.area.isEmpty()) {
        result.error = QStringLiteral("the tile lies outside the page");
        return result;
    }
    // Drawn premultiplied, the format the screen draws from: drawing into straight alpha
    // takes nearly twice as long, as every blended pixel is converted there and back. Both
    // kinds of buffer come transparent.
    QImage image = key.isTile() ? TileBuffers::image(result.area.size()) : ImageBuffers::image(result.area.size());
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // A tile is the whole page drawn with its top-left corner moved out of the image: only
        // the shapes that reach the tile are drawn.
        painter.translate(-result.area.topLeft());
        if (drawing)
            drawing->draw(painter, QRectF(page));
        else
            _svg->render(&painter, QRectF(page));
        if (frame)
            frame->drawOver(painter, page.size());
    }
    if (key.nightMode)
        invertPremultipliedColours(image);
    result.image = std::move(image);
    result.image.setDevicePixelRatio(key.devicePixelRatio);
    return result;
}

} // namespace lumara
