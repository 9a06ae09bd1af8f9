#include "reader/state/frame_watcher.h"

#include <QMetaObject>

namespace lumara {

FrameWatcher::FrameWatcher(std::function<void()> rebuild, QObject *parent)
    : QObject(parent), rebuild_(std::move(rebuild))
{
}

void FrameWatcher::markNeedsRebuild()
{
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &FrameWatcher::rebuildNow, Qt::QueuedConnection);
}

void FrameWatcher::rebuildNow()
{
    pending_ = false;
    rebuild_();
}

} // namespace lumara
