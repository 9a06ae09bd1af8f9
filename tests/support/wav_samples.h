#pragma once

#include <QString>
#include <vector>

namespace lumara {

// The first channel of a WAV file (16-bit integer or 32-bit float samples, as the PCM output
// of the audio engine writes them) as values in -1..1; none when the file cannot be read or
// holds another format.
struct WavSamples {
    std::vector<float> values;
    int sampleRate = 0;
};

WavSamples readWavFile(const QString &path);

// The frequency of a steady tone among the samples, in hertz, from the rising zero crossings
// of its middle half (away from the fades at its start and end); 0 without a tone.
double toneFrequency(const WavSamples &samples);

// How long the samples are louder than silence, from the first to the last loud one, in
// seconds.
double soundingSeconds(const WavSamples &samples);

} // namespace lumara
