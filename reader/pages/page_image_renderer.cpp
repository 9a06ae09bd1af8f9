#include "reader/pages/page_image_renderer.h"

#include <QDir>
#include <QtConcurrent/QtConcurrent>
#include <cmath>

namespace lumara {

namespace {

// The cache holds a few pages on either side of the visible one at the largest window
// widths; its cost unit is a kilobyte of image data.
constexpr qsizetype kCacheKilobytes = 96 * 1024;

qsizetype costOf(const PageImage &image)
{
    return image.image.sizeInBytes() / 1024 + 1;
}

} // namespace

PageImageRenderer::PageImageRenderer(QString assetsFolder, QObject *parent)
    : QObject(parent), _assetsFolder(std::move(assetsFolder)),
      _frame(QDir(_assetsFolder).filePath(QStringLiteral("frame.svg"))), _cache(kCacheKilobytes)
{
    // Leave a core to the UI thread; more than two renders at once gain nothing, since only
    // the visible page and its two neighbours are ever wanted.
    _pool.setMaxThreadCount(qBound(1, QThread::idealThreadCount() - 1, 2));
}

PageImageRenderer::~PageImageRenderer()
{
    for (const CancelFlag &flag : std::as_const(_pending))
        flag->store(true);
    _pool.clear();
    _pool.waitForDone();
}

std::optional<PageImage> PageImageRenderer::cached(const PageImageKey &key)
{
    if (const PageImage *image = _cache.object(key))
        return *image;
    return std::nullopt;
}

std::optional<PageImage> PageImageRenderer::standIn(const PageImageKey &key)
{
    std::optional<PageImageKey> best;
    for (const PageImageKey &candidate : _cache.keys()) {
        if (!candidate.samePicture(key) || _cache.object(candidate)->failed())
            continue;
        if (!best || std::abs(candidate.pixelWidth - key.pixelWidth) < std::abs(best->pixelWidth - key.pixelWidth))
            best = candidate;
    }
    if (!best)
        return std::nullopt;
    return *_cache.object(*best);
}

void PageImageRenderer::request(const PageImageKey &key, Priority priority)
{
    if (_pending.contains(key) || _cache.contains(key))
        return;
    PageImageKey otherColours = key;
    otherColours.nightMode = !key.nightMode;
    if (const PageImage *image = _cache.object(otherColours)) {
        // A few milliseconds here instead of a page drawn blank until a render is done.
        keep(key, withColoursInverted(*image));
        return;
    }
    const auto flag = std::make_shared<std::atomic_bool>(false);
    _pending.insert(key, flag);
    const QString file = QDir(_assetsFolder).filePath(key.assetPath());
    // The destructor waits for the pool, so the frame outlives every task.
    QtConcurrent::task([file, key, flag, frame = &_frame]() -> std::optional<PageImage> {
        if (flag->load())
            return std::nullopt;
        PageImage image = renderPageImage(file, key);
        if (!image.failed() && PageFrame::framesPage(key.pageIndex))
            frame->drawOver(image.image, key.nightMode);
        return image;
    })
        .onThreadPool(_pool)
        .withPriority(int(priority))
        .spawn()
        .then([this, key, flag](std::optional<PageImage> image) {
            // Always at a later turn of the event loop, never inside request(): a render that
            // ends before its continuation is attached would otherwise be announced at once,
            // while the pager is still laying out its pages. The destructor waits for the
            // pool, so this object outlives the call.
            QMetaObject::invokeMethod(
                this, [this, key, flag, image = std::move(image)]() mutable { finished(key, flag, std::move(image)); },
                Qt::QueuedConnection);
        });
}

void PageImageRenderer::keepOnly(const QList<PageImageKey> &keys)
{
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (keys.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->store(true);
        it = _pending.erase(it);
    }
}

void PageImageRenderer::finished(const PageImageKey &key, const CancelFlag &flag, std::optional<PageImage> image)
{
    if (_pending.value(key) == flag)
        _pending.remove(key);
    if (flag->load() || !image)
        return;
    ++_renderedCount;
    keep(key, std::move(*image));
}

void PageImageRenderer::keep(const PageImageKey &key, PageImage image)
{
    if (!image.failed())
        _lastAspectRatio = image.aspectRatio();
    const qsizetype cost = costOf(image);
    _cache.insert(key, new PageImage(std::move(image)), cost);
    emit rendered(key);
}

} // namespace lumara
