#include "reader/start/process_clock.h"

#include <QFile>
#include <QList>
#include <ctime>
#include <unistd.h>

namespace lumara {

namespace {

// Milliseconds between the process's start and now, from /proc/self/stat (field 22, the
// start in clock ticks after boot) and the boot-time clock; 0 when unknown.
qint64 millisecondsSinceStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The command name (field 2) may hold spaces; the fields after it start at field 3.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    constexpr int startTimeField = 22 - 3;
    bool parsed = false;
    const qint64 startTicks = fields.value(startTimeField).toLongLong(&parsed);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now {};
    if (!parsed || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return 0;
    const qint64 nowMs = qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    const qint64 startMs = startTicks * 1000 / ticksPerSecond;
    return nowMs >= startMs ? nowMs - startMs : 0;
}

} // namespace

ProcessClock ProcessClock::startedNow()
{
    ProcessClock clock;
    clock._timer.start();
    clock._offset = millisecondsSinceStart();
    return clock;
}

} // namespace lumara
