#include "reader/pages/tile_buffers.h"

#include "reader/pages/image_buffers.h"
#include "reader/pages/page_image_key.h"

#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <vector>

namespace lumara::TileBuffers {

namespace {

constexpr qsizetype kBytes = qsizetype(PageImageKey::kTilePixels) * PageImageKey::kTilePixels * 4;

QMutex mutex;
// Set once the kept buffers have gone back to the system at the program's end.
std::atomic_bool ended = false;

// The free buffers, given back to the system with the program's static objects.
struct KeptBuffers {
    ~KeptBuffers()
    {
        const QMutexLocker lock(&mutex);
        for (void *buffer : buffers)
            ImageBuffers::release(buffer, kBytes);
        ended = true;
    }

    std::vector<void *> buffers;
};

std::vector<void *> &kept()
{
    static KeptBuffers pool;
    return pool.buffers;
}

void giveBack(void *buffer)
{
    // An image outliving the kept buffers frees its own.
    if (!ended) {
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
