/*
 * Makes page images and converts finished ones between day and night colours by arithmetic on
 * their pixels, without drawing the SVG again.
 */
#include "reader/pages/page_image.h"

#include "reader/pages/image_buffers.h"
#include "reader/pages/page_image_source.h"

#include <cstring>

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
        // Needs 32-bit premultiplied pixels, where no channel exceeds alpha. scanLine detaches a
        // shared image first, so other copies keep their colours.
        auto *pixel = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const quint32 alpha = pixel[x] >> 24;
            // For example, 0x80503010 becomes 0x80305070, since 0x808080 - 0x503010 = 0x305070; a
            // second pass restores it.
            pixel[x] = (pixel[x] & 0xff000000u) | ((alpha * 0x010101u) - (pixel[x] & 0x00ffffffu));
        }
    }
}

PageImage renderPageImage(const QString &file, const PageImageKey &key, PageFrame *frame)
{
    return PageImageSource(file).render(key, frame);
}

PageImage withColoursInverted(const PageImage &page)
{
    // The copy carries over the area, file and aspect ratio; a failed page is returned with its
    // error unchanged.
    PageImage result = page;
    if (!page.failed()) {
        const QImage source = page.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        result.image = ImageBuffers::image(source.size());
        // Copied row by row, as the two images may pad their rows differently.
        for (int y = 0; y < source.height(); ++y)
            std::memcpy(result.image.scanLine(y), source.constScanLine(y), size_t(source.width()) * 4);
        invertPremultipliedColours(result.image);
        // The row copy moves pixels alone, so the ratio is set separately.
        result.image.setDevicePixelRatio(page.image.devicePixelRatio());
    }
    return result;
}

} // namespace lumara
