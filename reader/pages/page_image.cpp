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

void invertPremultipliedColours(QImage &image)
{
    // A channel stored as C = c * a / 255 becomes (255 - c) * a / 255 = a - C, which never
    // borrows from its neighbour, so the three channels are done in one subtraction.
    for (int y = 0; y < image.height(); ++y) {
        auto *pixel = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const quint32 alpha = pixel[x] >> 24;
            pixel[x] = (pixel[x] & 0xff000000u) | ((alpha * 0x010101u) - (pixel[x] & 0x00ffffffu));
        }
    }
}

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
    // Drawn premultiplied, the format the screen draws from: drawing into straight alpha
    // takes nearly twice as long, as every blended pixel is converted there and back.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        svg.render(&painter, QRectF(0, 0, width, height));
    }
    if (key.nightMode)
        invertPremultipliedColours(image);
    result.image = std::move(image);
    result.image.setDevicePixelRatio(key.devicePixelRatio);
    return result;
}

PageImage withColoursInverted(const PageImage &page)
{
    PageImage result = page;
    if (!page.failed()) {
        result.image = page.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        invertPremultipliedColours(result.image);
        result.image.setDevicePixelRatio(page.image.devicePixelRatio());
    }
    return result;
}

} // namespace lumara
