#pragma once

#include "reader/platform/preference_keys.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

namespace lumara {

class AudioPlayer;

// What the reader screen takes from the program around it.
struct ReaderEnvironment {
    // Holds <reading>/<n>.svg and db/<n>.
    QString assetsFolder;
    // The audio server base address, ending in "/".
    QString audioBase;
    // Makes the screen's audio player for this environment (tests give one over a fake engine).
    std::function<std::unique_ptr<AudioPlayer>(const ReaderEnvironment &)> createPlayer;
    // How many bytes of verse audio the player may keep on disk.
    qint64 verseCacheBytes = preferences::kDefaultVerseCacheBytes;
    // A configured audio server address refused at start in favour of audioBase: the value
    // (without credentials) and why, in technical terms. The screen says so once.
    struct RefusedSetting {
        QString value;
        QString why;
    };
    std::optional<RefusedSetting> refusedAudioBase = std::nullopt;
};

} // namespace lumara
