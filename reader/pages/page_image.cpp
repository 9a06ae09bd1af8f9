#include "reader/pages/page_image.h"

#include "reader/pages/page_image_key.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

namespace lumara {

double PageImage::aspectRatio() const
{
    if (image.isNull())
        return 0.0;
    if (pictureAspectRatio > 0.0)
        return pictureAspectRatio;
    return double(image.height()) / double(image.width());
}

namespace {

// Each colour channel c becomes 255 - c, alpha kept; the result is ready for drawing.
QImage invertColours(QImage straight)
{
    straight.invertPixels(QImage::InvertRgb);
    return std::move(straight).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

PageImage renderPageImage(const QString &file, const PageImageKey &key)
{
    PageImage result;
    result.file = file;
    QFile source(file);
    if (!QFileInfo(file).isFile()) {
        result.error = QStringLiteral("no such file");
        result.fileMissing = true;
        return result;
    }
    if (!source.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot read the file");
        return result;
    }
    // From the bytes rather than the file name, QtSvg also reads images stored compressed
    // with gzip, as the typesetter writes them.
    QSvgRenderer svg(source.readAll());
    const QRectF viewBox = svg.viewBoxF();
    if (!svg.isValid() || viewBox.isEmpty()) {
        result.error = QStringLiteral("not a readable SVG image");
        return result;
    }

    result.pictureAspectRatio = viewBox.height() / viewBox.width();
    const int width = qMax(1, key.pixelWidth);
    const int height = qMax(1, qRound(width * viewBox.height() / viewBox.width()));
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        svg.render(&painter, QRectF(0, 0, width, height));
    }
    result.image = key.nightMode ? invertColours(std::move(image))
                                 : std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    result.image.setDevicePixelRatio(key.devicePixelRatio);
    return result;
}

PageImage withColoursInverted(const PageImage &page)
{
    PageImage result = page;
    if (!page.failed()) {
        result.image = invertColours(page.image.convertToFormat(QImage::Format_ARGB32));
        result.image.setDevicePixelRatio(page.image.devicePixelRatio());
    }
    return result;
}

} // namespace lumara
