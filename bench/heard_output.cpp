/*
 * Runs a private PulseAudio server with a null sink, and records that sink's monitor so that a
 * moment on the steady clock can be matched to a recorded sample. The constructor starts the
 * server and points PULSE_SERVER at it, which the recorder then inherits. Recording happens on its
 * own thread, which shares samples and read times with the caller under one lock. startRecording
 * must come before stopRecording or sampleHeardAt, since both use the recording it creates.
 */
#include "heard_output.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <sys/prctl.h>
#include <thread>

namespace lumara::bench {

namespace {

constexpr int kStartTimeoutMs = 10000;
// parec's read size: how finely the recording dates what is heard.
constexpr int kRecorderLatencyMs = 5;

} // namespace

// The recorder runs parec on a thread of its own, so that the time each read arrives is taken
// at once, whatever the benchmark's own thread is doing.
struct HeardOutput::Recording {
    std::thread thread;
    std::atomic<bool> stop = false;
    mutable std::mutex lock;
    // Both vectors grow together under the lock, so the count in the last read equals the size of
    // samples while recording runs.
    std::vector<float> samples;
    // (time of a read, samples recorded when it arrived)
    std::vector<std::pair<Clock::time_point, qint64>> reads;
};

HeardOutput::HeardOutput()
{
    const QString socket = _folder.filePath("native");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", _folder.path());
    environment.insert("XDG_RUNTIME_DIR", _folder.path());
    environment.insert("XDG_CONFIG_HOME", _folder.filePath("config"));
    _server = std::make_unique<QProcess>();
    _server->setProcessEnvironment(environment);
    _server->setStandardOutputFile(QProcess::nullDevice());
    _server->setStandardErrorFile(_folder.filePath("pulseaudio.log"));
    // The server ends with this process, however it ends.
    _server->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Staying in the foreground keeps the server a direct child, so its state can be watched and
    // it can be terminated; the idle time of -1 keeps it up while no client is connected.
    _server->start("pulseaudio",
                   {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--system=false",
                    "--log-level=error", "--load=module-null-sink sink_name=heard rate=44100",
                    QStringLiteral("--load=module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket)});
    if (!_server->waitForStarted(kStartTimeoutMs))
        throw std::runtime_error("pulseaudio did not start (the pulseaudio package)");
    // The process starts before its socket exists, so the file is polled every 10 ms; a server
    // that exits early ends the wait at once.
    for (int waited = 0; !QFileInfo::exists(socket); waited += 10) {
        if (waited > kStartTimeoutMs || _server->state() != QProcess::Running)
            throw std::runtime_error("pulseaudio did not open its socket");
        QThread::msleep(10);
    }
    qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
}

HeardOutput::~HeardOutput()
{
    // A std::thread destroyed while joinable ends the program, and the recorder needs the server,
    // so it is joined before the server stops.
    if (_recording && _recording->thread.joinable())
        stopRecording();
    _server->terminate();
    if (!_server->waitForFinished(kStartTimeoutMs))
        _server->kill();
}

void HeardOutput::startRecording()
{
    _recording = std::make_unique<Recording>();
    Recording *recording = _recording.get();
    std::atomic<bool> started = false;
    // The QProcess is created inside the thread that waits on it. Capturing the local flag by
    // reference works because the caller does not return before it is set.
    recording->thread = std::thread([recording, &started] {
        QProcess parec;
        parec.start("parec",
                    {"--raw", "--device=heard.monitor", "--format=float32le", "--channels=1",
                     QStringLiteral("--rate=%1").arg(kSampleRate),
                     QStringLiteral("--latency-msec=%1").arg(kRecorderLatencyMs)});
        parec.waitForStarted(kStartTimeoutMs);
        started = true;
        QByteArray pending;
        while (!recording->stop && parec.state() == QProcess::Running) {
            // The short wait lets the loop notice the stop flag even when no sound data comes.
            if (!parec.waitForReadyRead(20))
                continue;
            const Clock::time_point now = Clock::now();
            pending += parec.readAll();
            // A read may end inside a float: of 10 bytes, two samples are taken and 2 bytes stay
            // pending for the next read.
            const qsizetype whole = pending.size() / qsizetype(sizeof(float));
            std::lock_guard guard(recording->lock);
            const size_t before = recording->samples.size();
            recording->samples.resize(before + size_t(whole));
            std::memcpy(recording->samples.data() + before, pending.constData(), size_t(whole) * sizeof(float));
            pending.remove(0, whole * qsizetype(sizeof(float)));
            recording->reads.emplace_back(now, qint64(recording->samples.size()));
        }
        parec.kill();
        parec.waitForFinished();
    });
    while (!started)
        QThread::msleep(1);
    // The monitor's stream has begun once the first read arrives.
    for (;;) {
        {
            std::lock_guard guard(recording->lock);
            if (!recording->reads.empty())
                break;
        }
        QThread::msleep(1);
    }
}

std::vector<float> HeardOutput::stopRecording()
{
    _recording->stop = true;
    // After the join nothing else writes the samples, so they are moved out without the lock.
    _recording->thread.join();
    // The times of the reads stay, for sampleHeardAt.
    return std::move(_recording->samples);
}

double HeardOutput::sampleHeardAt(Clock::time_point time) const
{
    std::lock_guard guard(_recording->lock);
    const auto &reads = _recording->reads;
    // The last read before `time`, and the samples the sink played between it and `time`.
    auto after = std::upper_bound(reads.begin(), reads.end(), time,
                                  [](Clock::time_point at, const auto &read) { return at < read.first; });
    // No read had arrived by then, so the index is the start of the recording.
    if (after == reads.begin())
        return 0;
    const auto &[readAt, count] = *std::prev(after);
    // With 4410 samples at the last read, a time 2 ms later gives 4410 + 88.2 = 4498.2; if the
    // next read ended at 4450, the result is capped there.
    double index = double(count) + std::chrono::duration<double>(time - readAt).count() * kSampleRate;
    if (after != reads.end())
        index = std::min(index, double(after->second));
    return index;
}

} // namespace lumara::bench
