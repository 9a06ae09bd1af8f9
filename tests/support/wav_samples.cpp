/*
 * Reads a WAV file into float samples and measures the sound in them. readWavFile() walks the
 * chunks and returns empty samples for a file it cannot use; the two measuring functions first
 * find the loud stretch, and return 0 if there is none.
 */
#include "wav_samples.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace lumara {

namespace {
// In a 16-bit file, values from 656 up in size count as loud.
constexpr float kSilenceLevel = 0.02f;

bool loud(float value)
{
    return std::fabs(value) >= kSilenceLevel;
}
} // namespace

WavSamples readWavFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return {};
    int format = 0, channels = 0, bits = 0, rate = 0;
    qsizetype at = 12;
    // Goes on while a full chunk header of 8 bytes, id and size, is left.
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
            // The format chunk has to come before the data, or the frame size is still 0. Only
            // 32-bit float and 16-bit PCM are read.
            if (frameBytes <= 0 || !((format == 3 && bits == 32) || (format == 1 && bits == 16)))
                return {};
            WavSamples samples;
            samples.sampleRate = rate;
            // An incomplete frame at the end is dropped.
            for (const char *frame = body; frame + frameBytes <= bytes.constData() + bytes.size();
                 frame += frameBytes) {
                // Takes the first channel of each frame only.
                samples.values.push_back(format == 3 ? qFromLittleEndian<float>(frame)
                                                     : qFromLittleEndian<qint16>(frame) / 32768.0f);
            }
            return samples;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 14.
        at += 8 + size + (size & 1);
    }
    return {};
}

double soundingSeconds(const WavSamples &samples)
{
    const auto first = std::find_if(samples.values.begin(), samples.values.end(), loud);
    const auto last = std::find_if(samples.values.rbegin(), samples.values.rend(), loud);
    if (first == samples.values.end() || samples.sampleRate <= 0)
        return 0;
    // The reverse iterator gives the index just past the last loud sample. Loud from 100 to 299 at
    // 1000 samples a second makes 0.2 seconds.
    return double((samples.values.rend() - last) - (first - samples.values.begin())) / samples.sampleRate;
}

double toneFrequency(const WavSamples &samples)
{
    const auto first = std::find_if(samples.values.begin(), samples.values.end(), loud);
    const auto last = std::find_if(samples.values.rbegin(), samples.values.rend(), loud);
    if (first == samples.values.end() || samples.sampleRate <= 0)
        return 0;
    const qsizetype begin = first - samples.values.begin();
    const qsizetype end = samples.values.rend() - last;
    // Leaves out a quarter at each end, so the edges of the sound do not disturb the count.
    const qsizetype from = begin + (end - begin) / 4;
    const qsizetype to = end - (end - begin) / 4;
    // From the first rising crossing to the last, a whole number of periods.
    qsizetype firstCrossing = -1, lastCrossing = -1;
    // Starts at -1 because the first crossing only opens a period: three crossings make two.
    int periods = -1;
    for (qsizetype i = from + 1; i < to; ++i) {
        if (samples.values[std::size_t(i - 1)] < 0 && samples.values[std::size_t(i)] >= 0) {
            if (firstCrossing < 0)
                firstCrossing = i;
            lastCrossing = i;
            ++periods;
        }
    }
    if (periods <= 0)
        return 0;
    // Two periods over 200 samples at 44100 give 441 Hz.
    return periods * double(samples.sampleRate) / double(lastCrossing - firstCrossing);
}

} // namespace lumara
