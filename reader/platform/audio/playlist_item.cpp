/*
 * Makes playlist items whose ids count up from 1, also across threads.
 */
#include "reader/platform/audio/playlist_item.h"

#include <atomic>

namespace lumara {

PlaylistItem makePlaylistItem(const QString &address, ItemPause pause)
{
    static std::atomic<quint64> lastId {0};
    return PlaylistItem {QUrl(address), ++lastId, pause};
}

} // namespace lumara
