#include "reader/platform/audio/mp3_bitrate.h"

namespace lumara {

namespace {

// Kilobits per second by bit-rate index (1..14), for MPEG-1 layer III and for MPEG-2 and 2.5
// layer III.
constexpr int kMpeg1LayerThree[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr int kMpeg2LayerThree[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

// The bytes an ID3v2 tag at the start takes, header included; 0 without one.
qsizetype id3Length(const QByteArray &head)
{
    if (head.size() < 10 || !head.startsWith("ID3"))
        return 0;
    // The tag's size is stored as four 7-bit bytes, after a 10-byte header.
    qsizetype size = 0;
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (quint8(head[i]) & 0x7f);
    return 10 + size;
}

} // namespace

std::optional<int> mp3BitRate(const QByteArray &head)
{
    for (qsizetype i = id3Length(head); i + 3 < head.size(); ++i) {
        const quint8 b1 = quint8(head[i + 1]);
        if (quint8(head[i]) != 0xff || (b1 & 0xe0) != 0xe0)
            continue;
        const int version = (b1 >> 3) & 3; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5, 1: reserved
        const int layer = (b1 >> 1) & 3;   // 1: layer III
        const int index = quint8(head[i + 2]) >> 4;
        if (version == 1 || layer != 1 || index == 0 || index == 15)
            continue;
        return 1000 * (version == 3 ? kMpeg1LayerThree[index] : kMpeg2LayerThree[index]);
    }
    return std::nullopt;
}

} // namespace lumara
