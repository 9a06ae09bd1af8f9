#include "reader/pages/page_image.h"

#include "reader/pages/page_image_key.h"

#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

namespace lumara {

double PageImage::aspectRatio() const
{
    if (image.isNull())
        return 0.0;
    return double(image.height()) / double(image.width());
}

PageImage renderPageImage(const QString &file, const PageImageKey &key)
{
    PageImage result;
    result.file = file;
    if (!QFileInfo(file).isFile()) {
        result.error = QStringLiteral("no such file");
        return result;
    }
    QSvgRenderer svg(file);
    const QRectF viewBox = svg.viewBoxF();
    if (!svg.isValid() || viewBox.isEmpty()) {
        result.error = QStringLiteral("not a readable SVG image");
        return result;
    }

    const int width = qMax(1, key.pixelWidth);
    const int height = qMax(1, qRound(width * viewBox.height() / viewBox.width()));
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        svg.render(&painter, QRectF(0, 0, width, height));
    }
    if (key.nightMode)
        image.invertPixels(QImage::InvertRgb);
    result.image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    result.image.setDevicePixelRatio(key.devicePixelRatio);
    return result;
}

} // namespace lumara
