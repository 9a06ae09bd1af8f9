#pragma once

#include <QString>

namespace lumara {

class AssetReader;
class AudioPlayer;
class ConcatenatingPlaylist;
class PageNavigator;
class ReciterCatalogue;
class ReaderState;
class StudyPlan;
class Setting;

// Everything recitation works on, owned elsewhere (the screen's state and the shared reader
// state) and outliving it.
struct RecitationContext {
    ReaderState &state;
    Setting &setting;
    AudioPlayer &player;
    ConcatenatingPlaylist &playlist;
    PageNavigator &pager;
    // The page assets: the pages' verse-location files.
    AssetReader &assets;
    const ReciterCatalogue &catalogue;
    // The range, pauses and stop point of a study recitation.
    StudyPlan &plan;
    // The audio server base address, ending in "/".
    QString audioBase;
};

} // namespace lumara
