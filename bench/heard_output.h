#pragma once

#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <vector>

class QProcess;

namespace lumara::bench {

// A sound card whose sound can be read back: a private PulseAudio server, started in a folder of
// its own for the life of this object, with one null sink that plays in real time as a device
// does, and a recording of that sink's monitor. The player reaches it through PULSE_SERVER
// (set by the constructor), so the output is mpv's own for a desktop, with its buffers.
// Needs the pulseaudio and pulseaudio-utils packages (pulseaudio, parec).
class HeardOutput {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kSampleRate = 44100;

    // Throws std::runtime_error when the server does not start.
    HeardOutput();
    ~HeardOutput();
    HeardOutput(const HeardOutput &) = delete;
    HeardOutput &operator=(const HeardOutput &) = delete;

    // Records what the sink plays from now on, as mono samples in -1..1.
    void startRecording();
    // Ends the recording and returns it.
    std::vector<float> stopRecording();
    // The index of the recorded sample heard at `time`, during the last recording (within one
    // read of the recorder, 5 ms).
    double sampleHeardAt(Clock::time_point time) const;

private:
    struct Recording;
    QTemporaryDir _folder;
    std::unique_ptr<QProcess> _server;
    std::unique_ptr<Recording> _recording;
};

} // namespace lumara::bench
