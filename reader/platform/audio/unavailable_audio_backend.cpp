/*
 * Keeps a playlist without producing sound. load() records the open item's id, and loading
 * unpaused or unpausing later queues an itemFailed signal for it. After clear(), unload() or
 * shutdown() no item is open, so unpausing reports nothing.
 */
#include "reader/platform/audio/unavailable_audio_backend.h"

#include <QCoreApplication>
#include <QTimer>

namespace lumara {

UnavailableAudioBackend::UnavailableAudioBackend(QString reason) : _reason(std::move(reason))
{
}

UnavailableAudioBackend::~UnavailableAudioBackend()
{
    *_alive = false;
}

QCoro::Task<> UnavailableAudioBackend::append(QList<PlaylistItem> items)
{
    _queue.append(items);
    co_return;
}

QCoro::Task<> UnavailableAudioBackend::insert(int index, PlaylistItem item)
{
    _queue.insert(index, item);
    co_return;
}

QCoro::Task<> UnavailableAudioBackend::remove(int index)
{
    _queue.removeAt(index);
    co_return;
}

QCoro::Task<> UnavailableAudioBackend::clear()
{
    _queue.clear();
    _open.reset();
    co_return;
}

QCoro::Task<> UnavailableAudioBackend::load(int index, bool paused)
{
    _open = _queue.value(index).id;
    if (!paused)
        failOpenItem();
    co_return;
}

QCoro::Task<> UnavailableAudioBackend::setPaused(bool paused)
{
    if (!paused)
        failOpenItem();
    co_return;
}

QCoro::Task<> UnavailableAudioBackend::unload()
{
    _open.reset();
    co_return;
}

QCoro::Task<> UnavailableAudioBackend::shutdown()
{
    _open.reset();
    co_return;
}

void UnavailableAudioBackend::failOpenItem()
{
    if (!_open)
        return;
    const quint64 item = *_open;
    // The id is copied, so the signal names the item open at the time of the call even if another
    // is loaded before the timer fires. The shared flag outlives this object: the destructor sets
    // it to false, and a late timer then leaves `this` untouched.
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive = _alive, item] {
        if (*alive)
            emit itemFailed(item, {PlaybackFailureKind::engineUnavailable, _reason});
    });
}

} // namespace lumara
