#pragma once

#include <QCoro/QCoroTask>

namespace lumara {

class AudioPlayer;
class ReaderState;
class Recitation;

// Next or previous verse while nothing is recited: the recitation starts at the verse after
// (`step` +1) or before (-1) the one a play would start at (the player's current item), kept
// within the page's verses. The page must have verses.
QCoro::Task<> startBesideStoppedVerse(Recitation &recitation, const ReaderState &state, const AudioPlayer &player,
                                      int step);

} // namespace lumara
