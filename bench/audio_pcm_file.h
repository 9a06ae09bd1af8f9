#pragma once

#include <QString>
#include <vector>

namespace lumara::bench {

// The first channel of a WAV file written by the PCM output (16-bit integer or 32-bit float
// samples), as values in -1..1.
struct PcmSamples {
    std::vector<float> values;
    int sampleRate = 0;
};

// Reads a WAV file; an unreadable or unknown file gives no samples.
PcmSamples readPcmFile(const QString &path);

// Number of samples below the silence level at the start and at the end.
int leadingSilence(const std::vector<float> &samples);
int trailingSilence(const std::vector<float> &samples);
// Length of the longest run of samples below the silence level within [from, to).
int longestSilence(const std::vector<float> &samples, int from, int to);

} // namespace lumara::bench
