/*
 * Passes calls and property reads of the desktop's player interface straight on to the
 * MediaPlayerservice given at construction. No playback state is kept here, so a read of the
 * status, verse or position asks the service afresh. The speed limits come from AudioPlayer's
 * constants instead, and need no service.
 */
#include "reader/screen/mpris/mpris_player_adaptor.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/screen/mpris/media_player_service.h"

namespace lumara {

// The service is also the QObject parent: Qt exports an adaptor through its parent object, and the
// parent deletes it.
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

double MprisPlayerAdaptor::rate() const
{
    return _service->rate();
}

void MprisPlayerAdaptor::setRate(double rate)
{
    _service->setRate(rate);
}

double MprisPlayerAdaptor::minimumRate() const
{
    return AudioPlayer::kLeastSpeed;
}

double MprisPlayerAdaptor::maximumRate() const
{
    return AudioPlayer::kMostSpeed;
}

double MprisPlayerAdaptor::volume() const
{
    return _service->volume();
}

void MprisPlayerAdaptor::setVolume(double volume)
{
    _service->setVolume(volume);
}

qlonglong MprisPlayerAdaptor::position() const
{
    return _service->positionMicroseconds();
}

QString MprisPlayerAdaptor::loopStatus() const
{
    return _service->loopStatus();
}

void MprisPlayerAdaptor::setLoopStatus(const QString &status)
{
    _service->setLoopStatus(status);
}

// One answer serves CanGoNext, CanGoPrevious, CanPlay and CanPause, so the four change together.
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

// Though empty, the slot has to exist: without it a caller would get an unknown-method error from
// D-Bus.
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
