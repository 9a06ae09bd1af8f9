/*
 * Passes the raise and quit calls of the root media-player interface on to the service.
 */
#include "reader/screen/mpris/mpris_root_adaptor.h"

#include "reader/screen/mpris/media_player_service.h"

namespace lumara {

MprisRootAdaptor::MprisRootAdaptor(MediaPlayerService *service) : QDBusAbstractAdaptor(service), _service(service)
{
}

void MprisRootAdaptor::Raise()
{
    _service->raise();
}

void MprisRootAdaptor::Quit()
{
    _service->quit();
}

} // namespace lumara
