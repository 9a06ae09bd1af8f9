#pragma once

#include "reader/platform/audio/playlist_item.h"

#include <QCoro/QCoroTask>
#include <QList>

namespace lumara {

class AudioPlayer;

// The list of items an AudioPlayer plays one after the other. A plain object owned by its
// user; once attached as a player's source, every edit is followed by the player (see
// AudioPlayer for how edits move the current item). Each operation completes when the player
// has carried it out. An index outside the list throws PlayerException.
class ConcatenatingPlaylist {
public:
    ConcatenatingPlaylist() = default;
    ConcatenatingPlaylist(const ConcatenatingPlaylist &) = delete;
    ConcatenatingPlaylist &operator=(const ConcatenatingPlaylist &) = delete;
    ~ConcatenatingPlaylist();

    int length() const;
    const QList<PlaylistItem> &items() const;

    // Appends all items in order, as one operation.
    QCoro::Task<> addAll(QList<PlaylistItem> items);
    // Inserts before the item at index (index == length() appends).
    QCoro::Task<> insert(int index, PlaylistItem item);
    QCoro::Task<> removeAt(int index);
    QCoro::Task<> clear();

private:
    friend class AudioPlayer;

    QList<PlaylistItem> _items;
    AudioPlayer *_player = nullptr;
};

} // namespace lumara
