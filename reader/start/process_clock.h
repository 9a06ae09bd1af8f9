#pragma once

#include <QElapsedTimer>

namespace lumara {

// Time since the system started this process, the loading of its libraries included: the
// kernel's record of the start (read once, to the kernel's clock tick) carried on by a
// monotonic timer. Where the record cannot be read, time counts from the clock's making.
class ProcessClock {
public:
    static ProcessClock startedNow();

    qint64 elapsedMilliseconds() const { return _offset + _timer.elapsed(); }

private:
    QElapsedTimer _timer;
    qint64 _offset = 0;
};

} // namespace lumara
