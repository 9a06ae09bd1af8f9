#pragma once

#include <QString>
#include <QVariantMap>

namespace lumara {

class ReaderState;
class ReciterCatalogue;

// What the desktop's media controls are told about the recitation.

// "Playing" while the player plays; "Paused" while a verse is highlighted but not played;
// "Stopped" otherwise.
QString playbackStatus(const ReaderState &state);

// The highlighted verse as media-player metadata: a track id naming chapter and verse, the
// title "<chapter>، الآية <verse>" (the chapter's name alone for its opening), the chapter as
// album and the reciter as artist. With nothing highlighted, the "no track" id alone.
QVariantMap verseMetadata(const ReaderState &state, const ReciterCatalogue &catalogue);

} // namespace lumara
