// The pause after an item, timed by the engine: silence of the length asked for (fixed, or as
// long as the item once or twice) between two tones in the PCM output, and none when no pause
// is asked.
#include "support/tone_files.h"
#include "support/wait_for.h"

#include "audio_pcm_file.h"
#include "reader/platform/audio/audio_player.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace lumara {
namespace {

constexpr double kToneSeconds = 0.4;
constexpr int kPlayTimeoutMs = 30000;

// The samples of two tones played as one playlist, the first with `pause` after it.
bench::PcmSamples playTwoTones(const QTemporaryDir &files, ItemPause pause)
{
    const QString output = files.filePath("out.wav");
    qputenv("LUMARA_AUDIO_OUTPUT", ("pcm:" + output).toUtf8());
    auto player = AudioPlayer::createDefault();
    bool completed = false;
    QObject::connect(player.get(), &AudioPlayer::playerStateChanged, player.get(), [&](PlayerStateReport report) {
        completed = report.processingState == ProcessingState::completed;
    });
    ConcatenatingPlaylist playlist;
    lumara::testing::waitFor(
        playlist.addAll({makePlaylistItem(files.filePath("a.wav"), pause), makePlaylistItem(files.filePath("b.wav"))}));
    lumara::testing::waitFor(player->setAudioSource(playlist));
    lumara::testing::waitFor(player->play());
    if (!QTest::qWaitFor([&] { return completed; }, kPlayTimeoutMs))
        return {};
    player.reset(); // closes the output file
    return bench::readPcmFile(output);
}

TEST(MpvPause, TheSilenceBetweenTwoItemsIsThePauseAsked)
{
    QTemporaryDir files;
    ASSERT_TRUE(writeToneWav(files.filePath("a.wav"), 440, kToneSeconds));
    ASSERT_TRUE(writeToneWav(files.filePath("b.wav"), 660, kToneSeconds));
    struct Case {
        const char *name;
        ItemPause pause;
        double silenceMs;
    };
    const Case cases[] = {
        {"no pause: the tones join", {}, 0},
        {"a fixed pause", {.fixedMs = 700}, 700},
        {"as long as the item", {.lengthTimes = 1}, 1000 * kToneSeconds},
        {"twice as long as the item, and a fixed pause", {.fixedMs = 250, .lengthTimes = 2}, 250 + 2000 * kToneSeconds},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bench::PcmSamples samples = playTwoTones(files, c.pause);
        ASSERT_FALSE(samples.values.empty());
        const int rate = samples.sampleRate;
        const int all = int(samples.values.size());
        const double silenceMs = 1000.0 * bench::longestSilence(samples.values, 0, all) / rate;
        EXPECT_NEAR(silenceMs, c.silenceMs, 20.0);
        // Both tones are heard whole.
        const double soundMs = 1000.0 * (all - bench::longestSilence(samples.values, 0, all)) / rate;
        EXPECT_NEAR(soundMs, 2000 * kToneSeconds, 20.0);
    }
}

} // namespace
} // namespace lumara
