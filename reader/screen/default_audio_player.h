#pragma once

#include <memory>

namespace lumara {

class AudioPlayer;

// The system's audio player. When its sound engine cannot start, the failure is reported as
// a service failure and a player stands in whose every attempt to play fails with the
// engine's error, so the reader goes on and recitation fails visibly where it is used.
std::unique_ptr<AudioPlayer> createDefaultAudioPlayer();

} // namespace lumara
