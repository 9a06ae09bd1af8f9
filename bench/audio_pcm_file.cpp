/*
 * Turns a WAV file into its first channel's samples and measures silence in them, counted in
 * samples. The measuring functions share one silence test, so their counts can be subtracted from
 * each other; converting them to time takes the sampleRate read with the samples.
 */
#include "audio_pcm_file.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace lumara::bench {

namespace {

// Tones are written at 0.8 of full scale; a sine of a few hundred hertz passes this level
// for at most one sample at its zero crossings.
constexpr float silenceLevel = 0.02f;

// For 16-bit input the limit falls between 655 (silent) and 656 (sound), on either side of zero.
bool silent(float value)
{
    return std::fabs(value) < silenceLevel;
}

} // namespace

PcmSamples readPcmFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return {};

    int format = 0, channels = 0, bits = 0, rate = 0;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const char *body = bytes.constData() + at + 8;
        if (id == "fmt ") {
            format = qFromLittleEndian<quint16>(body);
            channels = qFromLittleEndian<quint16>(body + 2);
            rate = int(qFromLittleEndian<quint32>(body + 4));
            bits = qFromLittleEndian<quint16>(body + 14);
            if (format == 0xFFFE) // extensible: the sub-format's first two bytes
                format = qFromLittleEndian<quint16>(body + 24);
        } else if (id == "data") {
            // The size field may be unset while writing; the samples run to the end.
            const qsizetype frameBytes = qsizetype(channels) * bits / 8;
            // No usable fmt chunk came before the data; with a frame size of 0 the loop below
            // would never advance.
            if (frameBytes <= 0)
                return {};
            PcmSamples samples;
            samples.sampleRate = rate;
            // An incomplete last frame is dropped: 10 bytes in 4-byte frames give 2 samples.
            for (const char *frame = body; frame + frameBytes <= bytes.constData() + bytes.size();
                 frame += frameBytes) {
                if (format == 3 && bits == 32)
                    samples.values.push_back(qFromLittleEndian<float>(frame));
                else if (format == 1 && bits == 16)
                    samples.values.push_back(qFromLittleEndian<qint16>(frame) / 32768.0f);
                else
                    return {};
            }
            return samples;
        }
        // Chunk bodies are padded to an even length: after a body of 5 bytes the next header is 14
        // bytes on, not 13.
        at += 8 + size + (size & 1);
    }
    return {};
}

// Samples that are all silent give their full count, here and in trailingSilence.
int leadingSilence(const std::vector<float> &samples)
{
    return int(std::find_if_not(samples.begin(), samples.end(), silent) - samples.begin());
}

int trailingSilence(const std::vector<float> &samples)
{
    return int(std::find_if_not(samples.rbegin(), samples.rend(), silent) - samples.rbegin());
}

// Runs are cut at the range's edges: silence over 90..130 measured in [100, 120) gives 20.
int longestSilence(const std::vector<float> &samples, int from, int to)
{
    int longest = 0, run = 0;
    for (int i = std::max(from, 0); i < std::min<int>(to, int(samples.size())); ++i) {
        run = silent(samples[i]) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace lumara::bench
