/*
 * Folds a burst of notifications into one queued call of the rebuild function.
 */
#include "reader/state/frame_watcher.h"

#include <QMetaObject>

namespace lumara {

FrameWatcher::FrameWatcher(std::function<void()> rebuild, QObject *parent)
    : QObject(parent), _rebuild(std::move(rebuild))
{
}

void FrameWatcher::markNeedsRebuild()
{
    if (_pending)
        return;
    _pending = true;
    QMetaObject::invokeMethod(this, &FrameWatcher::rebuildNow, Qt::QueuedConnection);
}

void FrameWatcher::rebuildNow()
{
    // Cleared before the call, so a change made during the rebuild queues another one.
    _pending = false;
    _rebuild();
}

} // namespace lumara
