#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace lumara {

class AudioPlayer;

// What the reader screen takes from the program around it.
struct ReaderEnvironment {
    // Holds <reading>/<n>.svg and db/<n>.
    QString assetsFolder;
    // The audio server base address, ending in "/".
    QString audioBase;
    // Makes the screen's audio player (tests give one over a fake engine).
    std::function<std::unique_ptr<AudioPlayer>()> createPlayer;
};

} // namespace lumara
