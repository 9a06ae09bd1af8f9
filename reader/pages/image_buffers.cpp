#include "reader/pages/image_buffers.h"

#include <cstdint>
#include <sys/mman.h>

namespace lumara::ImageBuffers {

namespace {

// The size of a huge page on the machines this runs on (x86-64 and arm64 with 4 KB pages).
constexpr qsizetype kHugePage = qsizetype(2) * 1024 * 1024;

qsizetype roundedUp(qsizetype bytes, qsizetype unit)
{
    return (bytes + unit - 1) / unit * unit;
}

struct Mapping {
    void *buffer;
    qsizetype bytes;
};

void unmapImage(void *info)
{
    const auto *mapping = static_cast<Mapping *>(info);
    release(mapping->buffer, mapping->bytes);
    delete mapping;
}

} // namespace

void *map(qsizetype bytes)
{
    if (bytes < kHugePage) {
        void *buffer = mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return buffer == MAP_FAILED ? nullptr : buffer;
    }
    // A huge page must start on a huge page's boundary: a huge page more is mapped, and what
    // lies before the boundary and after the buffer given back at once. The buffer is a whole
    // number of huge pages, so that its end is in a huge page too.
    const qsizetype length = roundedUp(bytes, kHugePage);
    void *mapped =
        mmap(nullptr, size_t(length + kHugePage), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const std::uintptr_t after = start + std::uintptr_t(kHugePage) - aligned; after > 0)
        munmap(reinterpret_cast<void *>(aligned + std::uintptr_t(length)), after);
    void *buffer = reinterpret_cast<void *>(aligned);
    // Only a request: without huge pages the buffer is mapped in small pages, as any other.
    madvise(buffer, size_t(length), MADV_HUGEPAGE);
    return buffer;
}

void release(void *buffer, qsizetype bytes)
{
    munmap(buffer, size_t(bytes < kHugePage ? bytes : roundedUp(bytes, kHugePage)));
}

QImage image(QSize size)
{
    const qsizetype bytes = qsizetype(size.width()) * size.height() * 4;
    void *buffer = bytes > 0 ? map(bytes) : nullptr;
    if (!buffer) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }
    // Mapped memory is zeroed: every pixel is transparent already.
    return QImage(static_cast<uchar *>(buffer), size.width(), size.height(), size.width() * 4,
                  QImage::Format_ARGB32_Premultiplied, unmapImage, new Mapping {buffer, bytes});
}

} // namespace lumara::ImageBuffers
