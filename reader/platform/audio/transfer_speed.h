#pragma once

#include <QElapsedTimer>
#include <QList>

namespace lumara {

// Bytes per second over the last few seconds of a transfer.
class TransferSpeed {
public:
    static constexpr qint64 kWindowMs = 4000;

    TransferSpeed();
    void add(qint64 bytes);
    // 0 until something arrived; falls to 0 when nothing arrives for the whole window.
    qint64 bytesPerSecond() const;
    void reset();

private:
    struct Sample {
        qint64 atMs;
        qint64 bytes;
    };
    void dropOld(qint64 nowMs) const;

    QElapsedTimer _clock;
    mutable QList<Sample> _samples;
};

} // namespace lumara
