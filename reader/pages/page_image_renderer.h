#pragma once

#include "reader/pages/page_frame.h"
#include "reader/pages/page_image.h"
#include "reader/pages/page_image_key.h"

#include <QCache>
#include <QHash>
#include <QList>
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <optional>

namespace lumara {

// Renders page images off the UI thread and keeps the latest ones.
//
// The pager asks for the images of the pages it has built: the visible page first, its
// neighbours as preloads. A request that the pager no longer needs is dropped: if it has not
// started it never does, and if it is running its result is thrown away. Finished images are
// cached by key (least recently used go first) and announced with rendered(); a render is
// announced at a later turn of the event loop than its request.
class PageImageRenderer : public QObject {
    Q_OBJECT

public:
    enum class Priority { preload = 0, visible = 1 };

    explicit PageImageRenderer(QString assetsFolder, QObject *parent = nullptr);
    ~PageImageRenderer() override;

    // The image made for key, when it is cached.
    std::optional<PageImage> cached(const PageImageKey &key);
    // A cached image of the same picture at another width, to stand in (scaled) until the
    // image for key is ready: the one closest in width.
    std::optional<PageImage> standIn(const PageImageKey &key);
    // Height over width of the picture rendered last; 0 before the first.
    double lastAspectRatio() const { return _lastAspectRatio; }

    // Starts rendering key unless it is cached or already on the way. When the same image in
    // the other colours is cached, the image for key is made from it at once instead.
    void request(const PageImageKey &key, Priority priority);
    // Drops every request whose key is not among keys.
    void keepOnly(const QList<PageImageKey> &keys);

    // Requests on the way (started or waiting for a thread).
    int pendingCount() const { return int(_pending.size()); }
    // Images rendered from their SVG file since the renderer was made.
    int renderedCount() const { return _renderedCount; }

signals:
    void rendered(const PageImageKey &key);

private:
    using CancelFlag = std::shared_ptr<std::atomic_bool>;

    void finished(const PageImageKey &key, const CancelFlag &flag, std::optional<PageImage> image);
    void keep(const PageImageKey &key, PageImage image);

    QString _assetsFolder;
    PageFrame _frame; // drawn over page images by the render tasks
    QThreadPool _pool;
    QHash<PageImageKey, CancelFlag> _pending;
    QCache<PageImageKey, PageImage> _cache;
    double _lastAspectRatio = 0.0;
    int _renderedCount = 0;
};

} // namespace lumara
