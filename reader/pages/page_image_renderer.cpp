#include "reader/pages/page_image_renderer.h"

#include "reader/pages/page_image_source.h"

#include <QDir>
#include <QtConcurrent/QtConcurrent>
#include <cmath>

namespace lumara {

namespace {

// The cache's cost unit is a kilobyte of image data.
qsizetype costOf(const PageImage &image)
{
    return image.image.sizeInBytes() / 1024 + 1;
}

} // namespace

PageImageRenderer::PageImageRenderer(QString assetsFolder, QObject *parent)
    : QObject(parent), _assetsFolder(std::move(assetsFolder)),
      _frame(QDir(_assetsFolder).filePath(QStringLiteral("frame.svg"))), _cache(kCacheKilobytes)
{
    // Two renders at once: the two pages of a spread, two tiles of a page, or a page and a
    // neighbour; the machines this runs on rarely have cores to spare for more.
    _pool.setMaxThreadCount(2);
}

PageImageRenderer::~PageImageRenderer()
{
    for (const CancelFlag &flag : std::as_const(_pending))
        flag->store(true);
    _pool.clear();
    _pool.waitForDone();
}

std::optional<PageImage> PageImageRenderer::cached(const PageImageKey &key) const
{
    if (const auto found = _kept.constFind(key); found != _kept.constEnd())
        return *found;
    if (const PageImage *image = _cache.object(key))
        return *image;
    return std::nullopt;
}

std::optional<PageImage> PageImageRenderer::standIn(const PageImageKey &key) const
{
    const PageImage *best = nullptr;
    int bestWidth = 0;
    const auto consider = [&](const PageImageKey &candidate, const PageImage *image) {
        if (candidate.isTile() || !candidate.samePicture(key) || image->failed())
            return;
        if (!best || std::abs(candidate.pixelWidth - key.pixelWidth) < std::abs(bestWidth - key.pixelWidth)) {
            best = image;
            bestWidth = candidate.pixelWidth;
        }
    };
    for (auto it = _kept.constBegin(); it != _kept.constEnd(); ++it)
        consider(it.key(), &it.value());
    for (const PageImageKey &candidate : _cache.keys())
        consider(candidate, _cache.object(candidate));
    if (!best)
        return std::nullopt;
    return *best;
}

std::shared_ptr<PageImageSource> PageImageRenderer::source(const PageImageKey &key)
{
    const QString path = key.assetPath();
    std::shared_ptr<PageImageSource> &source = _sources[path];
    if (!source)
        source = std::make_shared<PageImageSource>(QDir(_assetsFolder).filePath(path));
    return source;
}

void PageImageRenderer::request(const PageImageKey &key, Priority priority)
{
    _wanted.insert(key);
    if (_pending.contains(key) || _kept.contains(key))
        return;
    if (PageImage *image = _cache.take(key)) {
        _kept.insert(key, std::move(*image));
        delete image;
        return;
    }
    PageImageKey otherColours = key;
    otherColours.nightMode = !key.nightMode;
    if (const std::optional<PageImage> image = cached(otherColours)) {
        // A few milliseconds here instead of a page drawn blank until a render is done.
        keep(key, withColoursInverted(*image));
        return;
    }
    const auto flag = std::make_shared<std::atomic_bool>(false);
    _pending.insert(key, flag);
    // The destructor waits for the pool, so the frame outlives every task.
    QtConcurrent::task([source = source(key), key, flag, frame = &_frame]() -> std::optional<PageImage> {
        if (flag->load())
            return std::nullopt;
        return source->render(key, PageFrame::framesPage(key.pageIndex) ? frame : nullptr);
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

void PageImageRenderer::keepOnly(const QList<PageImageKey> &keys, const QList<PageImageKey> &pages)
{
    _wanted = QSet<PageImageKey>(keys.begin(), keys.end());
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (_wanted.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->store(true);
        it = _pending.erase(it);
    }
    QSet<QString> parsed;
    for (const PageImageKey &key : keys)
        parsed.insert(key.assetPath());
    for (const PageImageKey &key : pages)
        parsed.insert(key.assetPath());
    for (auto it = _kept.begin(); it != _kept.end();) {
        if (_wanted.contains(it.key())) {
            ++it;
            continue;
        }
        // An image larger than the whole cache is let go at once.
        const qsizetype cost = costOf(it.value());
        _cache.insert(it.key(), new PageImage(std::move(it.value())), cost);
        it = _kept.erase(it);
    }
    // Tasks on the way hold the sources they draw from.
    for (auto it = _sources.begin(); it != _sources.end();)
        it = parsed.contains(it.key()) ? std::next(it) : _sources.erase(it);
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
    if (_wanted.contains(key)) {
        _kept.insert(key, std::move(image));
    } else {
        const qsizetype cost = costOf(image);
        _cache.insert(key, new PageImage(std::move(image)), cost);
    }
    emit rendered(key);
}

} // namespace lumara
