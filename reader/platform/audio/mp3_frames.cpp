#include "reader/platform/audio/mp3_frames.h"

#include <optional>

namespace lumara {

namespace {

// Kilobits per second by bit-rate index (1..14), for MPEG-1 and for MPEG-2 and 2.5, layer III.
constexpr int kMpeg1Rates[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr int kMpeg2Rates[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
// Samples per second by sample-rate index (0..2), for MPEG-1; MPEG-2 halves them, 2.5 quarters.
constexpr int kMpeg1SampleRates[3] = {44100, 48000, 32000};

qsizetype id3v2Length(const QByteArray &content)
{
    if (content.size() < 10 || !content.startsWith("ID3"))
        return 0;
    qsizetype size = 0;
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (quint8(content[i]) & 0x7f);
    const bool footer = quint8(content[5]) & 0x10;
    return 10 + size + (footer ? 10 : 0);
}

// The length of the layer III frame whose header starts at `at`; nullopt when none does.
std::optional<qsizetype> frameLength(const QByteArray &content, qsizetype at)
{
    if (at + 4 > content.size())
        return std::nullopt;
    const quint8 b0 = quint8(content[at]), b1 = quint8(content[at + 1]), b2 = quint8(content[at + 2]);
    if (b0 != 0xff || (b1 & 0xe0) != 0xe0)
        return std::nullopt;
    const int version = (b1 >> 3) & 3; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5, 1: reserved
    const int layer = (b1 >> 1) & 3;   // 1: layer III
    const int rateIndex = b2 >> 4;
    const int sampleIndex = (b2 >> 2) & 3;
    if (version == 1 || layer != 1 || rateIndex == 0 || rateIndex == 15 || sampleIndex == 3)
        return std::nullopt;
    const bool mpeg1 = version == 3;
    const int bitRate = 1000 * (mpeg1 ? kMpeg1Rates[rateIndex] : kMpeg2Rates[rateIndex]);
    const int sampleRate = kMpeg1SampleRates[sampleIndex] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
    const int padding = (b2 >> 1) & 1;
    return qsizetype((mpeg1 ? 144 : 72) * bitRate / sampleRate + padding);
}

// Whether what is left from `at` is a tag that closes a file.
bool closingTag(const QByteArray &content, qsizetype at)
{
    const QByteArray rest = content.mid(at);
    return (rest.size() == 128 && rest.startsWith("TAG")) || rest.startsWith("APETAGEX") || rest.startsWith("LYRICS");
}

} // namespace

bool isWholeMp3(const QByteArray &content)
{
    qsizetype at = id3v2Length(content);
    int frames = 0;
    while (at < content.size()) {
        const std::optional<qsizetype> length = frameLength(content, at);
        if (!length)
            return frames > 0 && closingTag(content, at);
        if (at + *length > content.size())
            return false;
        at += *length;
        ++frames;
    }
    return frames > 0;
}

} // namespace lumara
