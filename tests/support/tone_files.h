#pragma once

#include <QString>

namespace lumara {

// Sample rate of the tones written by writeToneWav.
constexpr int toneSampleRate = 44100;

// Writes a mono 16-bit WAV file holding a sine tone of the given frequency and length, at
// nearly full scale from the first sample to the last. Returns false on a write error.
bool writeToneWav(const QString &path, double frequencyHz, double seconds);

// The same with a level that rises evenly from fromLevel at the first sample to toLevel at the
// last (fractions of full scale): the level heard tells how far into the file the sound is.
bool writeRisingToneWav(const QString &path, double frequencyHz, double seconds, double fromLevel, double toLevel);

// Writes a tone as an MP3 file (through a WAV file encoded with the lame command, which
// records its encoder delay and padding in the file). Throws std::runtime_error on failure.
void writeToneMp3(const QString &path, double frequencyHz, double seconds);

} // namespace lumara
