#pragma once

#include <QString>
#include <QUrl>

namespace lumara {

// Silence heard after an item's own audio, before the next item starts: a fixed length, and
// the item's own length `lengthTimes` times (time to repeat after the reciter). Both add up.
// The engine times it within the item, so the item stays current during its pause; an item
// without pause joins the next one without a gap.
struct ItemPause {
    int fixedMs = 0;
    int lengthTimes = 0;

    bool none() const { return fixedMs <= 0 && lengthTimes <= 0; }
    bool operator==(const ItemPause &) const = default;
};

// One entry of a playlist: the address of an audio file and an identity of its own, so that
// two items with the same address stay two different items.
struct PlaylistItem {
    QUrl url;
    quint64 id = 0;
    ItemPause pause = {};
};

// Makes a new item for an address (the text parsed as a URL). Every call gives a distinct id.
PlaylistItem makePlaylistItem(const QString &address, ItemPause pause = {});

} // namespace lumara
