#pragma once

#include "reader/pages/page_frame.h"
#include "reader/pages/page_image.h"
#include "reader/pages/page_image_key.h"

#include <QCache>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <optional>

namespace lumara {

class PageImageSource;

// Renders page images and tiles of them off the UI thread.
//
// The pager says which images it wants now (keepOnly) and asks for each (request): the visible
// pages first, their neighbours as preloads. An image that is wanted is rendered once and kept
// for as long as it stays wanted, whatever its size; one no longer wanted goes to a cache of
// recently shown images (least recently used go first), and its request, if it has not
// started, never does, or if it is running, its result is thrown away. Finished images are
// announced with rendered(), always at a later turn of the event loop than their request.
//
// Each page's SVG file is parsed once, on its first render, and dropped when the pager no longer
// wants an image of the page or shows it.
class PageImageRenderer : public QObject {
    Q_OBJECT

public:
    enum class Priority { preload = 0, visible = 1, first = 2 };

    // The cache of images no longer wanted holds this much image data.
    static constexpr qsizetype kCacheKilobytes = 96 * 1024;

    explicit PageImageRenderer(QString assetsFolder, QObject *parent = nullptr);
    ~PageImageRenderer() override;

    // The image made for key, when it is kept or cached.
    std::optional<PageImage> cached(const PageImageKey &key) const;
    // A whole image of the same picture at another width, to stand in (scaled) until the image
    // for key is ready: the one closest in width.
    std::optional<PageImage> standIn(const PageImageKey &key) const;
    // Height over width of the picture rendered last; 0 before the first.
    double lastAspectRatio() const { return _lastAspectRatio; }

    // Wants key from now on, and starts rendering it unless it is there or already on the way.
    // When the same image in the other colours is there, the image for key is made from it at
    // once instead.
    void request(const PageImageKey &key, Priority priority);
    // Wants only the images of keys from now on: every other request is dropped and every
    // other image goes to the cache. The parsed files of the pages of keys and of pages are
    // kept, those of other pages dropped.
    void keepOnly(const QList<PageImageKey> &keys, const QList<PageImageKey> &pages = {});
    // How much image data the cache of images no longer wanted holds at most.
    void setCacheKilobytes(qsizetype kilobytes) { _cache.setMaxCost(kilobytes); }

    // Requests on the way (started or waiting for a thread).
    int pendingCount() const { return int(_pending.size()); }
    // Images and tiles rendered from their SVG file since the renderer was made.
    int renderedCount() const { return _renderedCount; }
    // Pages whose parsed SVG file is kept.
    int parsedPageCount() const { return int(_sources.size()); }

signals:
    void rendered(const PageImageKey &key);

private:
    using CancelFlag = std::shared_ptr<std::atomic_bool>;

    std::shared_ptr<PageImageSource> source(const PageImageKey &key);
    void finished(const PageImageKey &key, const CancelFlag &flag, std::optional<PageImage> image);
    void keep(const PageImageKey &key, PageImage image);

    QString _assetsFolder;
    PageFrame _frame; // drawn over page images by the render tasks
    QThreadPool _pool;
    QHash<PageImageKey, CancelFlag> _pending;
    QSet<PageImageKey> _wanted;
    QHash<PageImageKey, PageImage> _kept;                      // the images of wanted keys
    mutable QCache<PageImageKey, PageImage> _cache;            // images no longer wanted
    QHash<QString, std::shared_ptr<PageImageSource>> _sources; // by asset path
    double _lastAspectRatio = 0.0;
    int _renderedCount = 0;
};

} // namespace lumara
