/*
 * Keeps the item list and passes each edit on to the attached player. An edit goes first into the
 * list and then, if a player is attached, to the matching player call, which the returned task
 * awaits; with no player the edit completes at once. The destructor detaches from the player.
 */
#include "reader/platform/audio/concatenating_playlist.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/platform/audio/player_exception.h"

namespace lumara {

ConcatenatingPlaylist::~ConcatenatingPlaylist()
{
    if (_player)
        _player->detachPlaylist();
}

int ConcatenatingPlaylist::length() const
{
    return int(_items.size());
}

const QList<PlaylistItem> &ConcatenatingPlaylist::items() const
{
    return _items;
}

QCoro::Task<> ConcatenatingPlaylist::addAll(QList<PlaylistItem> items)
{
    _items.append(items);
    if (_player)
        co_await _player->itemsAppended(std::move(items));
}

QCoro::Task<> ConcatenatingPlaylist::insert(int index, PlaylistItem item)
{
    // An index equal to the length is allowed here: with 3 items, 3 appends and 4 throws. The
    // throw comes before any change to the list.
    if (index < 0 || index > length())
        throw PlayerException(PlayerException::invalidIndex,
                              QStringLiteral("cannot insert at %1 in a playlist of %2 items").arg(index).arg(length()));
    _items.insert(index, item);
    if (_player)
        co_await _player->itemInserted(index, std::move(item));
}

QCoro::Task<> ConcatenatingPlaylist::removeAt(int index)
{
    // Unlike insert, the length itself is out of range: with 3 items, 2 is the last valid index.
    if (index < 0 || index >= length())
        throw PlayerException(PlayerException::invalidIndex,
                              QStringLiteral("no item %1 in a playlist of %2 items").arg(index).arg(length()));
    _items.removeAt(index);
    if (_player)
        co_await _player->itemRemoved(index);
}

QCoro::Task<> ConcatenatingPlaylist::clear()
{
    _items.clear();
    if (_player)
        co_await _player->itemsCleared();
}

} // namespace lumara
