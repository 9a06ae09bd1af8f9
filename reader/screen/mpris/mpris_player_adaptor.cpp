#include "reader/screen/mpris/mpris_player_adaptor.h"

#include "reader/screen/mpris/media_player_service.h"

namespace lumara {

MprisPlayerAdaptor::MprisPlayerAdaptor(MediaPlayerService *service) : QDBusAbstractAdaptor(service), _service(service)
{
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return _service->playbackStatus();
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return _service->metadata();
}

bool MprisPlayerAdaptor::canControlRecitation() const
{
    return _service->canPlay();
}

void MprisPlayerAdaptor::Play()
{
    _service->play();
}

void MprisPlayerAdaptor::Pause()
{
    _service->pause();
}

void MprisPlayerAdaptor::PlayPause()
{
    _service->playPause();
}

void MprisPlayerAdaptor::Stop()
{
    _service->stop();
}

void MprisPlayerAdaptor::Next()
{
    _service->next();
}

void MprisPlayerAdaptor::Previous()
{
    _service->previous();
}

void MprisPlayerAdaptor::Seek(qlonglong)
{
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath &, qlonglong)
{
}

void MprisPlayerAdaptor::OpenUri(const QString &)
{
}

} // namespace lumara
