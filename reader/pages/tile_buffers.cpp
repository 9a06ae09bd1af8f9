#include "reader/pages/tile_buffers.h"

#include "reader/pages/page_image_key.h"

#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <cstdlib>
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
            std::free(buffer);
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
    std::free(buffer);
}

void *take()
{
    {
        const QMutexLocker lock(&mutex);
        if (!kept().empty()) {
            void *buffer = kept().back();
            kept().pop_back();
            return buffer;
        }
    }
    return std::malloc(kBytes);
}

} // namespace

QImage image(QSize size)
{
    Q_ASSERT(qsizetype(size.width()) * size.height() * 4 <= kBytes);
    void *buffer = take();
    if (!buffer)
        return QImage(size, QImage::Format_ARGB32_Premultiplied);
    return QImage(static_cast<uchar *>(buffer), size.width(), size.height(), size.width() * 4,
                  QImage::Format_ARGB32_Premultiplied, giveBack, buffer);
}

} // namespace lumara::TileBuffers
