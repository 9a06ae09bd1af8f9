#include "reader/pages/tile_buffers.h"

#include "reader/pages/image_buffers.h"
#include "reader/pages/page_image_key.h"

#include <QMutex>
#include <QMutexLocker>
#include <vector>

namespace lumara::TileBuffers {

namespace {

constexpr qsizetype kBytes = qsizetype(PageImageKey::kTilePixels) * PageImageKey::kTilePixels * 4;

QMutex mutex;
std::vector<void *> &kept()
{
    static std::vector<void *> buffers;
    return buffers;
}

void giveBack(void *buffer)
{
    {
        const QMutexLocker lock(&mutex);
        if (kept().size() < size_t(kKept)) {
            kept().push_back(buffer);
            return;
        }
    }
    ImageBuffers::release(buffer, kBytes);
}

// A kept buffer, or nullptr when none is.
void *takeKept()
{
    const QMutexLocker lock(&mutex);
    if (kept().empty())
        return nullptr;
    void *buffer = kept().back();
    kept().pop_back();
    return buffer;
}

} // namespace

QImage image(QSize size)
{
    Q_ASSERT(qsizetype(size.width()) * size.height() * 4 <= kBytes);
    void *buffer = takeKept();
    const bool used = buffer != nullptr;
    if (!used)
        buffer = ImageBuffers::map(kBytes);
    if (!buffer)
        return ImageBuffers::image(size);
    QImage image(static_cast<uchar *>(buffer), size.width(), size.height(), size.width() * 4,
                 QImage::Format_ARGB32_Premultiplied, giveBack, buffer);
    // A new buffer is zeroed already.
    if (used)
        image.fill(Qt::transparent);
    return image;
}

} // namespace lumara::TileBuffers
