#include "reader/platform/audio/unavailable_audio_backend.h"

#include <QCoreApplication>
#include <QTimer>

namespace lumara {

UnavailableAudioBackend::UnavailableAudioBackend(QString reason) : reason_(std::move(reason)) {}

UnavailableAudioBackend::~UnavailableAudioBackend()
{
    *alive_ = false;
}

void UnavailableAudioBackend::setListener(AudioBackendListener *listener)
{
    listener_ = listener;
}

QCoro::Task<> UnavailableAudioBackend::append(QList<PlaylistItem> items)
{
    queue_.append(items);
    co_return;
}

QCoro::Task<> UnavailableAudioBackend::insert(int index, PlaylistItem item)
{
    queue_.insert(index, item);
    co_return;
}

QCoro::Task<> UnavailableAudioBackend::remove(int index)
{
    queue_.removeAt(index);
    co_return;
}

QCoro::Task<> UnavailableAudioBackend::clear()
{
    queue_.clear();
    open_.reset();
    co_return;
}

QCoro::Task<> UnavailableAudioBackend::load(int index, bool paused)
{
    open_ = queue_.value(index).id;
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
    open_.reset();
    co_return;
}

QCoro::Task<> UnavailableAudioBackend::shutdown()
{
    open_.reset();
    co_return;
}

void UnavailableAudioBackend::failOpenItem()
{
    if (!open_)
        return;
    const quint64 item = *open_;
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive = alive_, item] {
        if (*alive && listener_)
            listener_->itemFailed(item, reason_);
    });
}

} // namespace lumara
