// The audio engine's two figures, on two one-second tones (440 Hz and 660 Hz) encoded with lame
// and served over local HTTPS:
// - the silence added between two consecutive items: the longest silence at the join in the
//   PCM output of both items played as one playlist, minus the files' own padding (the
//   silence at the end of the first and at the start of the second, each played alone);
// - the pause after an item: the silence at the join of two items whose first asks for a
//   pause of a given length (engine-timed silence), minus the files' own padding, against the
//   length asked for;
// - the time from play to the first audio frame of an item already opened (preloaded): from
//   the play command to the first samples reaching the PCM output;
// - how far the player's report of each new item is from the moment it is heard, at speeds 0.5,
//   1 and 2, from the sound a real-time output plays (the PCM output writes as fast as mpv
//   decodes, so it has no moment of hearing);
// - how long after a change of speed the new speed is heard, and whether the sound stops or
//   goes back meanwhile, from the sound a real-time output plays (see BM_SpeedChangeHeard).

#include "bench_start.h"
#include "audio_pcm_file.h"
#include "heard_output.h"
#include "reader/platform/audio/audio_player.h"
#include "https_test_server.h"
#include "temporary_home.h"
#include "tone_files.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>
#include <memory>
#include <numbers>
#include <optional>

namespace lumara::bench {

namespace {

constexpr int playTimeoutMs = 30000;

// The tone files and the server, made once for all benchmarks.
class ToneServer {
public:
    ToneServer()
    {
        writeToneMp3(_files.filePath("a.mp3"), 440, 1.0);
        writeToneMp3(_files.filePath("b.mp3"), 660, 1.0);
        writeToneMp3(_files.filePath("short-a.mp3"), 440, 0.5);
        writeToneMp3(_files.filePath("short-b.mp3"), 660, 0.5);
        writeRisingToneWav(_files.filePath("rising.wav"), 1000, 6.0, 0.1, 0.9);
        _server = std::make_unique<HttpsTestServer>(_files.path());
        qputenv("LUMARA_CA_FILE", _server->caFile().toUtf8());
    }

    PlaylistItem item(const QString &name) const { return makePlaylistItem(_server->url(name).toString()); }
    PlaylistItem localItem(const QString &name) const
    {
        return makePlaylistItem(QUrl::fromLocalFile(_files.filePath(name)).toString());
    }

private:
    QTemporaryDir _files;
    std::unique_ptr<HttpsTestServer> _server;
};

const ToneServer &tones()
{
    static ToneServer server;
    return server;
}

void run(QCoro::Task<> task)
{
    QCoro::waitFor(std::move(task));
}

// Plays the named files as one playlist into a WAV file and returns its samples; every item
// has `pause` after it.
PcmSamples playToPcm(const QStringList &names, ItemPause pause = {})
{
    QTemporaryDir output;
    const QString path = output.filePath("out.wav");
    qputenv("LUMARA_AUDIO_OUTPUT", ("pcm:" + path).toUtf8());
    auto player = AudioPlayer::createDefault();
    bool completed = false;
    QObject::connect(player.get(), &AudioPlayer::playerStateChanged, player.get(), [&](PlayerStateReport report) {
        completed = report.processingState == ProcessingState::completed;
    });
    ConcatenatingPlaylist playlist;
    QList<PlaylistItem> items;
    for (const auto &name : names) {
        items << tones().item(name);
        items.last().pause = pause;
    }
    run(playlist.addAll(items));
    run(player->setAudioSource(playlist));
    run(player->play());
    if (!QTest::qWaitFor([&] { return completed; }, playTimeoutMs))
        return {};
    player.reset(); // closes the output file
    return readPcmFile(path);
}

double milliseconds(int samples, int rate)
{
    return rate > 0 ? 1000.0 * samples / rate : 0;
}

void BM_SilenceAddedBetweenItems(benchmark::State &state)
{
    tones();
    for (auto _ : state) {
        const PcmSamples first = playToPcm({"a.mp3"});
        const PcmSamples second = playToPcm({"b.mp3"});
        const PcmSamples both = playToPcm({"a.mp3", "b.mp3"});
        if (first.values.empty() || second.values.empty() || both.values.empty()) {
            state.SkipWithError("no PCM output");
            return;
        }
        const int rate = both.sampleRate;
        const int ownPadding = trailingSilence(first.values) + leadingSilence(second.values);
        const int firstSound = int(first.values.size()) - leadingSilence(first.values) - trailingSilence(first.values);
        // The join lies where the first tone's sound ends; look 50 ms either side of it.
        const int join = leadingSilence(both.values) + firstSound;
        const int window = rate / 20;
        const int gap = longestSilence(both.values, join - window, join + window);

        state.counters["own_padding_ms"] = milliseconds(ownPadding, rate);
        state.counters["gap_ms"] = milliseconds(gap, rate);
        state.counters["added_silence_ms"] = milliseconds(std::max(0, gap - ownPadding), rate);
        state.counters["length_change_ms"] =
            milliseconds(int(both.values.size()) - int(first.values.size()) - int(second.values.size()), rate);
    }
}
BENCHMARK(BM_SilenceAddedBetweenItems)->Iterations(3)->Unit(benchmark::kMillisecond);

// The pause asked for after the first of two items, in milliseconds (target: heard within
// 20 ms of it).
void BM_PauseAfterItem(benchmark::State &state)
{
    tones();
    const int asked = int(state.range(0));
    for (auto _ : state) {
        const PcmSamples first = playToPcm({"a.mp3"});
        const PcmSamples second = playToPcm({"b.mp3"});
        const PcmSamples both = playToPcm({"a.mp3", "b.mp3"}, {.fixedMs = asked});
        if (first.values.empty() || second.values.empty() || both.values.empty()) {
            state.SkipWithError("no PCM output");
            return;
        }
        const int rate = both.sampleRate;
        const int ownPadding = trailingSilence(first.values) + leadingSilence(second.values);
        const int firstSound = int(first.values.size()) - leadingSilence(first.values) - trailingSilence(first.values);
        const int join = leadingSilence(both.values) + firstSound;
        const int window = rate / 20;
        const int gap = longestSilence(both.values, join - window, join + window + asked * rate / 1000);
        const double heard = milliseconds(gap - ownPadding, rate);
        state.counters["pause_ms"] = heard;
        state.counters["error_ms"] = std::fabs(heard - asked);
    }
}
BENCHMARK(BM_PauseAfterItem)->Arg(1000)->Arg(3000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PlayToFirstAudioFrame(benchmark::State &state)
{
    tones();
    QTemporaryDir output;
    const QString path = output.filePath("out.wav");
    qputenv("LUMARA_AUDIO_OUTPUT", ("pcm:" + path).toUtf8());
    auto player = AudioPlayer::createDefault();
    ConcatenatingPlaylist playlist;
    run(playlist.addAll({tones().item("a.mp3")}));
    run(player->setAudioSource(playlist));

    for (auto _ : state) {
        run(player->seek(0));
        if (!QTest::qWaitFor([&] { return player->processingState() == ProcessingState::ready; }, playTimeoutMs)) {
            state.SkipWithError("the item did not open");
            return;
        }
        const qint64 before = QFileInfo(path).size();
        const auto start = std::chrono::steady_clock::now();
        run(player->play());
        while (QFileInfo(path).size() <= before
               && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(playTimeoutMs))
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        run(player->pause());
    }
}
BENCHMARK(BM_PlayToFirstAudioFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The power of one frequency in samples [from, from + length) (Goertzel).
double powerAt(const std::vector<float> &samples, int from, int length, double frequency, int rate)
{
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
    double previous = 0, beforePrevious = 0;
    for (int i = std::max(from, 0); i < std::min(from + length, int(samples.size())); ++i) {
        const double current = samples[size_t(i)] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

// The first sample from `from` on where a 10 ms window holds more of `to` than of the other
// tone and is not silent: where the sound switched to the tone of `to` Hz; -1 when it never does.
int switchTo(const std::vector<float> &samples, int from, double to, int rate)
{
    const double other = to == 440 ? 660 : 440;
    const int window = rate / 100;
    for (int at = std::max(from, 0); at + window <= int(samples.size()); at += rate / 2000) {
        const double wanted = powerAt(samples, at, window, to, rate);
        if (wanted > powerAt(samples, at, window, other, rate) && wanted > 1e-3 * window * window)
            return at + window / 2;
    }
    return -1;
}

// The private sound server the player's output is heard through, made the system's output;
// null, with the benchmark skipped, when it cannot start.
std::unique_ptr<HeardOutput> startHeardOutput(benchmark::State &state)
{
    std::unique_ptr<HeardOutput> output;
    try {
        output = std::make_unique<HeardOutput>();
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
        return nullptr;
    }
    qunsetenv("LUMARA_AUDIO_OUTPUT"); // the system's output: the private server
    return output;
}

// The extremes of the repetitions, besides their mean and median.
double smallest(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

double largest(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

// Five half-second tones in a row (440 and 660 Hz by turns, MP3 over local HTTPS) at the speed of
// the argument (in hundredths), through a real-time sound output (HeardOutput). Item k's start
// is where its tone is first heard in the recording; its report is when the player announces
// it as current. Also: how long the items were heard, against half a second / speed, and the
// longest silence from the first item's start to near the last one's end (a gap at a join, or
// the output running dry).
void BM_ItemReportAgainstHearing(benchmark::State &state)
{
    constexpr int items = 5;
    constexpr int rate = HeardOutput::kSampleRate;
    const double speed = double(state.range(0)) / 100.0;
    tones();
    const std::unique_ptr<HeardOutput> output = startHeardOutput(state);
    if (!output)
        return;
    for (auto _ : state) {
        auto player = AudioPlayer::createDefault();
        run(player->setSpeed(speed));
        ConcatenatingPlaylist playlist;
        QList<PlaylistItem> list;
        for (int item = 0; item < items; ++item)
            list << tones().item(item % 2 ? "short-b.mp3" : "short-a.mp3");
        run(playlist.addAll(list));
        run(player->setAudioSource(playlist));
        if (!QTest::qWaitFor([&] { return player->processingState() == ProcessingState::ready; }, playTimeoutMs)) {
            state.SkipWithError("the first item did not open");
            return;
        }
        std::vector<HeardOutput::Clock::time_point> reportedAt(items);
        std::vector<bool> reported(items, false);
        QObject::connect(player.get(), &AudioPlayer::currentIndexReported, player.get(), [&](std::optional<int> item) {
            if (item && *item > 0 && *item < items && !reported[size_t(*item)]) {
                reported[size_t(*item)] = true;
                reportedAt[size_t(*item)] = HeardOutput::Clock::now();
            }
        });
        output->startRecording();
        run(player->play());
        const bool allReported = QTest::qWaitFor([&] { return reported[items - 1]; }, playTimeoutMs);
        QTest::qWait(int(1000 / speed));
        const std::vector<float> heard = output->stopRecording();
        if (!allReported) {
            state.SkipWithError("the last item was never reported");
            return;
        }
        double worst = 0, sum = 0;
        int start = switchTo(heard, 0, 440, rate);
        const int firstStart = start;
        for (int item = 1; item < items && start >= 0; ++item) {
            start = switchTo(heard, start + int(0.25 / speed * rate), item % 2 ? 660 : 440, rate);
            const double skew = milliseconds(int(output->sampleHeardAt(reportedAt[size_t(item)])) - start, rate);
            sum += skew;
            if (std::abs(skew) > std::abs(worst))
                worst = skew;
        }
        if (start < 0) {
            state.SkipWithError("an item's tone was not heard");
            return;
        }
        // Silence amid the items: a gap at a join or an underrun of the output.
        const int end = start + int(0.5 / speed * rate) - rate / 50;
        state.counters["longest_gap_ms"] = milliseconds(longestSilence(heard, firstStart, end), rate);
        state.counters["mean_skew_ms"] = sum / (items - 1);
        state.counters["worst_skew_ms"] = worst;
        state.counters["item_heard_ms"] = milliseconds(start - firstStart, rate) / (items - 1);
        state.counters["item_asked_ms"] = 500 / speed;
    }
}
BENCHMARK(BM_ItemReportAgainstHearing)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", smallest)
    ->ComputeStatistics("max", largest)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The level of a 1000 Hz tone in 10 ms windows (ten whole periods) from sample `from` on: the
// windows' root mean square x sqrt(2).
std::vector<double> levels(const std::vector<float> &samples, int from, int windows)
{
    constexpr int window = HeardOutput::kSampleRate / 100;
    std::vector<double> result;
    for (int w = 0; w < windows; ++w) {
        double sum = 0;
        for (int i = from + w * window; i < from + (w + 1) * window; ++i) {
            const double value = i >= 0 && i < int(samples.size()) ? samples[size_t(i)] : 0.0;
            sum += value * value;
        }
        result.push_back(std::sqrt(2 * sum / window));
    }
    return result;
}

// The amplitude of the 1000 Hz tone in samples [from, from + length): a sine and a cosine fitted
// by least squares, so that a window of a few milliseconds gives it exactly.
double toneAmplitude(const std::vector<float> &samples, int from, int length)
{
    double ss = 0, cc = 0, sc = 0, xs = 0, xc = 0;
    for (int i = std::max(from, 0); i < std::min(from + length, int(samples.size())); ++i) {
        const double phase = 2 * std::numbers::pi * 1000.0 * i / HeardOutput::kSampleRate;
        const double s = std::sin(phase), c = std::cos(phase), x = samples[size_t(i)];
        ss += s * s;
        cc += c * c;
        sc += s * c;
        xs += x * s;
        xc += x * c;
    }
    const double determinant = ss * cc - sc * sc;
    if (determinant <= 0)
        return 0;
    return std::hypot((xs * cc - xc * sc) / determinant, (xc * ss - xs * sc) / determinant);
}

// The line a + b x t through (t, v) points by least squares: {a, b}.
std::pair<double, double> fitLine(const std::vector<std::pair<double, double>> &points)
{
    double n = 0, st = 0, sv = 0, stt = 0, stv = 0;
    for (const auto &[t, v] : points) {
        n += 1;
        st += t;
        sv += v;
        stt += t * t;
        stv += t * v;
    }
    const double b = (n * stv - st * sv) / (n * stt - st * st);
    return {(sv - b * st) / n, b};
}

// A six-second 1000 Hz tone whose level rises evenly from 0.1 to 0.9, so that the level heard
// tells the position in the file, plays through a real-time sound output (a private PulseAudio
// server's null sink, recorded from its monitor). One second in (of the file), the speed goes
// from the first argument to the second (in hundredths). The level heard rises at a rate
// proportional to the speed: the line through the half second before the change and the line
// through 0.7..1.1 s after it meet where the new speed was first heard. Where the sound dips
// at the switch (the time-stretching joins the two speeds, or a player drops the sound buffered
// at the old speed and breaks off for a few milliseconds), the new speed is heard from the end
// of that dip instead, and the level on both sides of it says how much of the file was skipped
// or played again across it (jump_ms, within about 2 ms; negative for a sound repeated). Also:
// the longest silence around the change (a gap), and the largest fall of the level over three
// windows (a longer sound repeated), in milliseconds of the file.
void BM_SpeedChangeHeard(benchmark::State &state)
{
    constexpr int rate = HeardOutput::kSampleRate;
    const double from = state.range(0) / 100.0;
    const double to = state.range(1) / 100.0;
    const std::unique_ptr<HeardOutput> output = startHeardOutput(state);
    if (!output)
        return;
    using Clock = HeardOutput::Clock;
    for (auto _ : state) {
        auto player = AudioPlayer::createDefault();
        ConcatenatingPlaylist playlist;
        run(playlist.addAll({tones().localItem("rising.wav")}));
        run(player->setAudioSource(playlist));
        run(player->setSpeed(from));
        output->startRecording();
        run(player->play());
        if (!QTest::qWaitFor([&] { return player->positionMs().value_or(0) >= 1000; }, playTimeoutMs)) {
            state.SkipWithError("the tone was not heard");
            return;
        }
        const Clock::time_point changed = Clock::now();
        QCoro::Task<> change = player->setSpeed(to);
        QTest::qWait(1300);
        const std::vector<float> heard = output->stopRecording();
        const int request = int(output->sampleHeardAt(changed));
        run(player->stop());

        // Windows from 0.6 s before the request to 1.2 s after it; t in seconds from it.
        const int first = request - rate * 6 / 10;
        const std::vector<double> level = levels(heard, first, 180);
        const auto windowTime = [&](int w) {
            return (first + w * rate / 100 + rate / 200 - request) / double(rate);
        };
        std::vector<std::pair<double, double>> before, after;
        for (int w = 0; w < int(level.size()); ++w) {
            const double t = windowTime(w);
            if (t >= -0.5 && t <= -0.02)
                before.emplace_back(t, level[size_t(w)]);
            else if (t >= 0.7 && t <= 1.1)
                after.emplace_back(t, level[size_t(w)]);
        }
        const auto [oldAt, oldSlope] = fitLine(before);
        const auto [newAt, newSlope] = fitLine(after);
        // The level rises by oldSlope / from per second of the file.
        const double levelPerFileSecond = oldSlope / from;
        // A fall of the level for three windows in a row is sound played again; a fall in one
        // window alone is part of a window silent (a gap, counted apart).
        double highest = 0, fall = 0;
        const int recorded = (int(heard.size()) - first) / (rate / 100);
        for (int w = 60; w + 2 < std::min(int(level.size()), recorded); ++w) {
            const double held = std::max({level[size_t(w)], level[size_t(w) + 1], level[size_t(w) + 2]});
            fall = std::max(fall, highest - held);
            highest = std::max(highest, level[size_t(w)]);
        }
        // A dip: where the tone's amplitude, in 1 ms windows from 50 ms before the request on
        // (the request is dated within one read of the recorder), first falls below 90 % of
        // the old line, and where it comes back. The position in the file just before and just
        // after it tell the sound skipped (positive) or played again (negative) across it.
        const int ms = rate / 1000;
        const auto oldLevel = [&](int at) {
            return oldAt + oldSlope * (at - request) / double(rate);
        };
        std::optional<int> breakStart, breakEnd;
        for (int at = request - 50 * ms; at < request + 600 * ms && !breakEnd; at += ms) {
            const bool low = toneAmplitude(heard, at, ms) < oldLevel(at) * 0.9;
            if (low && !breakStart)
                breakStart = at;
            else if (!low && breakStart)
                breakEnd = at;
        }
        double jump = 0;
        if (breakEnd) {
            // Windows 1..3 ms before and after the break, whose centres are 2 ms of sound apart
            // from it: played at the old speed before, at about the new one after.
            const double before = toneAmplitude(heard, *breakStart - 3 * ms, 2 * ms);
            const double after = toneAmplitude(heard, *breakEnd + ms, 2 * ms);
            jump = (after - before) / levelPerFileSecond - 0.002 * (from + to);
        }
        state.counters["heard_after_ms"] =
            breakEnd ? milliseconds(*breakEnd - request, rate) : (newAt - oldAt) / (oldSlope - newSlope) * 1000.0;
        state.counters["jump_ms"] = jump * 1000.0;
        state.counters["speed_heard"] = newSlope / levelPerFileSecond;
        state.counters["longest_gap_ms"] =
            milliseconds(longestSilence(heard, request - 50 * ms, request + rate * 12 / 10), rate);
        state.counters["repeated_ms"] = fall / levelPerFileSecond * 1000.0;
    }
}
BENCHMARK(BM_SpeedChangeHeard)
    ->Args({100, 200})
    ->Args({200, 100})
    ->Args({100, 50})
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", smallest)
    ->ComputeStatistics("max", largest)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace lumara::bench

int main(int argc, char **argv)
{
    lumara::bench::runWithOwnTemporaryFolder();
    const lumara::testing::TemporaryHome home; // the verse cache goes there
    QCoreApplication app(argc, argv);
    return lumara::bench::runBenchmarks(argc, argv);
}
