#include "reader/platform/audio/transfer_speed.h"

namespace lumara {

TransferSpeed::TransferSpeed()
{
    _clock.start();
}

void TransferSpeed::add(qint64 bytes)
{
    const qint64 now = _clock.elapsed();
    if (!_samples.isEmpty() && _samples.last().atMs / 100 == now / 100)
        _samples.last().bytes += bytes;
    else
        _samples.append({now, bytes});
    dropOld(now);
}

qint64 TransferSpeed::bytesPerSecond() const
{
    const qint64 now = _clock.elapsed();
    dropOld(now);
    if (_samples.isEmpty())
        return 0;
    qint64 bytes = 0;
    for (const Sample &sample : std::as_const(_samples))
        bytes += sample.bytes;
    // Over the window, or since the first sample when the transfer is younger than it; at
    // least half a second, so the first chunk does not read as a burst.
    const qint64 span = std::clamp<qint64>(now - _samples.first().atMs, 500, kWindowMs);
    return bytes * 1000 / span;
}

void TransferSpeed::reset()
{
    _samples.clear();
}

void TransferSpeed::dropOld(qint64 nowMs) const
{
    while (!_samples.isEmpty() && _samples.first().atMs < nowMs - kWindowMs)
        _samples.removeFirst();
}

} // namespace lumara
