#pragma once

#include <QString>
#include <QUrl>

namespace lumara {

// One entry of a playlist: the address of an audio file and an identity of its own, so that
// two items with the same address stay two different items.
struct PlaylistItem {
    QUrl url;
    quint64 id = 0;
};

// Makes a new item for an address (the text parsed as a URL). Every call gives a distinct id.
PlaylistItem makePlaylistItem(const QString &address);

} // namespace lumara
