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
// - how far the player's report of each new item is from the moment it is heard, on the null
//   output, which plays in real time through a buffer as a sound card does (the PCM output
//   writes as fast as mpv decodes, so it has no moment of hearing), at speeds 0.5, 1 and 2;
// - how long after a change of speed the new speed is heard, and whether the sound stops or
//   goes back meanwhile, on the null output from the position the engine says is heard.

#include "bench_start.h"
#include "audio_pcm_file.h"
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

#include <chrono>
#include <cmath>
#include <vector>
#include <memory>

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
        writeToneMp3(_files.filePath("long.mp3"), 440, 4.0);
        _server = std::make_unique<HttpsTestServer>(_files.path());
        qputenv("LUMARA_CA_FILE", _server->caFile().toUtf8());
    }

    PlaylistItem item(const QString &name) const { return makePlaylistItem(_server->url(name).toString()); }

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

// Five half-second tones in a row at the speed of the argument (in hundredths): item k is heard
// from (play + k x 0.5 s / speed); its report comes when the player announces it as current.
void BM_ItemReportAgainstHearing(benchmark::State &state)
{
    constexpr int items = 5;
    const double speed = double(state.range(0)) / 100.0;
    const double itemSeconds = 0.5 / speed;
    tones();
    qputenv("LUMARA_AUDIO_OUTPUT", "null");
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
        std::vector<double> reportedAt(items, -1);
        const auto start = std::chrono::steady_clock::now();
        QObject::connect(player.get(), &AudioPlayer::currentIndexReported, player.get(), [&](std::optional<int> item) {
            if (item && *item > 0 && *item < items && reportedAt[*item] < 0)
                reportedAt[*item] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        run(player->play());
        if (!QTest::qWaitFor([&] { return reportedAt[items - 1] >= 0; }, playTimeoutMs)) {
            state.SkipWithError("the last item was never reported");
            return;
        }
        double worst = 0;
        double sum = 0;
        for (int item = 1; item < items; ++item) {
            const double skew = (reportedAt[item] - item * itemSeconds) * 1000.0;
            sum += skew;
            if (std::abs(skew) > std::abs(worst))
                worst = skew;
        }
        state.counters["mean_skew_ms"] = sum / (items - 1);
        state.counters["worst_skew_ms"] = worst;
    }
}
BENCHMARK(BM_ItemReportAgainstHearing)->Arg(50)->Arg(100)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond);

// A four-second tone plays at 1; half a second in, the speed goes to 2 (or back from 2 to 1).
// The position heard is sampled until 0.8 s after the change; the line through its last 0.3 s
// (slope: the new speed) meets the line of the old speed where the change was heard. Also:
// the longest stall of the position (a gap) and its largest step back (a repeated sound).
void BM_SpeedChangeHeard(benchmark::State &state)
{
    tones();
    qputenv("LUMARA_AUDIO_OUTPUT", "null");
    const double from = state.range(0) / 100.0;
    const double to = state.range(1) / 100.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto player = AudioPlayer::createDefault();
        ConcatenatingPlaylist playlist;
        run(playlist.addAll({tones().item("long.mp3")}));
        run(player->setAudioSource(playlist));
        run(player->setSpeed(from));
        run(player->play());
        if (!QTest::qWaitFor([&] { return player->positionMs().value_or(0) >= 500; }, playTimeoutMs)) {
            state.SkipWithError("the tone was not heard");
            return;
        }
        // Where the old speed had the sound when the change was asked.
        std::vector<std::pair<double, double>> samples; // seconds since the change, position in seconds
        const Clock::time_point changed = Clock::now();
        const double heardAtChange = *player->positionMs() / 1000.0;
        QCoro::Task<> change = player->setSpeed(to);
        double lastPosition = heardAtChange;
        double stepBack = 0;
        double longestStall = 0;
        double lastMove = 0;
        while (Clock::now() - changed < std::chrono::milliseconds(800)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            const double at = std::chrono::duration<double>(Clock::now() - changed).count();
            const double position = player->positionMs().value_or(0) / 1000.0;
            if (position > lastPosition) {
                longestStall = std::max(longestStall, at - lastMove);
                lastMove = at;
            }
            stepBack = std::max(stepBack, lastPosition - position);
            lastPosition = std::max(lastPosition, position);
            samples.emplace_back(at, position);
        }
        // Least squares over the last 0.3 s.
        double n = 0, st = 0, sp = 0, stt = 0, stp = 0;
        for (const auto &[at, position] : samples) {
            if (at < 0.5)
                continue;
            n += 1;
            st += at;
            sp += position;
            stt += at * at;
            stp += at * position;
        }
        const double slope = (n * stp - st * sp) / (n * stt - st * st);
        const double intercept = (sp - slope * st) / n;
        // heardAtChange + from x t = intercept + slope x t
        const double heardAfter = (intercept - heardAtChange) / (from - slope);
        state.counters["heard_after_ms"] = heardAfter * 1000.0;
        state.counters["new_speed"] = slope;
        state.counters["longest_stall_ms"] = longestStall * 1000.0;
        state.counters["step_back_ms"] = stepBack * 1000.0;
    }
}
BENCHMARK(BM_SpeedChangeHeard)->Args({100, 200})->Args({200, 100})->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace lumara::bench

int main(int argc, char **argv)
{
    lumara::bench::runWithOwnTemporaryFolder();
    const lumara::testing::TemporaryHome home; // the verse cache goes there
    QCoreApplication app(argc, argv);
    return lumara::bench::runBenchmarks(argc, argv);
}
