/*
 * Runs the command-line player as a child process and checks its exit code, its printed lines and,
 * for speeds, the sound it writes to a WAV file. The tones are written once for the suite, while
 * each test has its own server on that folder. Tests go through play(), which turns file names
 * into server URLs and returns a ProbeRun.
 */
#include "support/https_test_server.h"
#include "support/qstring_printer.h"
#include "support/tone_files.h"
#include "support/wav_samples.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lumara {
namespace {

struct ProbeRun {
    int exitCode = -1;
    QStringList lines;
};

// "lumara-tool play" against tone files served over local HTTPS.
class PlayCommandTest : public ::testing::Test {
protected:
    // Runs before the first fixture object is built, so files is set when the server member reads
    // its path.
    static void SetUpTestSuite()
    {
        files = new QTemporaryDir;
        writeToneMp3(files->filePath("a.mp3"), 440, 0.3);
        writeToneMp3(files->filePath("b.mp3"), 660, 0.3);
        writeToneMp3(files->filePath("long.mp3"), 440, 1.5);
    }

    static void TearDownTestSuite()
    {
        delete files;
        files = nullptr;
    }

    // The options replace the default ones, so a caller that passes its own has to name the output
    // again.
    ProbeRun play(const QStringList &names, const QStringList &options = {"--output", "null"})
    {
        QStringList arguments = QStringList {"play"} + options;
        for (const auto &name : names)
            arguments << server.url(name).toString();
        QProcess probe;
        // setProcessEnvironment() replaces the whole environment, so the variable is added to a
        // copy of the current one.
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LUMARA_CA_FILE", server.caFile());
        probe.setProcessEnvironment(environment);
        probe.start(LUMARA_TOOL, arguments);
        // Past 60 seconds the defaults come back: exit code -1 and no lines.
        if (!probe.waitForFinished(60000))
            return {};
        // Skipping empty parts drops the piece after the final newline, so lines.last() is the
        // last line printed.
        return {probe.exitCode(), QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)};
    }

    static inline QTemporaryDir *files = nullptr;
    HttpsTestServer server {files->path()};
};

TEST_F(PlayCommandTest, PrintsTheReportsAndExitsAfterCompletion)
{
    const ProbeRun run = play({"a.mp3", "b.mp3"});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.lines.isEmpty());
    EXPECT_EQ(run.lines.first(), "index 0");
    EXPECT_EQ(run.lines.last(), "state completed");
    EXPECT_LT(run.lines.indexOf("playing true"), run.lines.indexOf("index 1"));
    EXPECT_EQ(run.lines.count("index 1"), 1);
}

TEST_F(PlayCommandTest, ExitsWithFailureAfterAnError)
{
    const ProbeRun run = play({"a.mp3", "missing.mp3"});
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.lines.isEmpty());
    EXPECT_TRUE(run.lines.last().startsWith("error 1 ")) << run.lines.last().toStdString();
    EXPECT_TRUE(run.lines.contains("playing false"));
}

} // namespace
} // namespace lumara

namespace lumara {
namespace {

// Faster or slower, the voice keeps its pitch: a 440 Hz tone of 1.5 s played at 1.5 is still
// 440 Hz in the output and lasts a second; at 0.5, three seconds.
TEST_F(PlayCommandTest, TheSpeedChangesTheLengthAndKeepsThePitch)
{
    struct Case {
        const char *speed;
        double seconds;
    };
    for (const Case &c : {Case {"1", 1.5}, Case {"1.5", 1.0}, Case {"0.5", 3.0}}) {
        const QTemporaryDir output;
        const QString path = output.filePath("out.wav");
        const ProbeRun run = play({"long.mp3"}, {"--output", "pcm:" + path, "--speed", c.speed});
        ASSERT_EQ(run.exitCode, 0) << c.speed;
        const WavSamples samples = readWavFile(path);
        ASSERT_GT(samples.sampleRate, 0) << c.speed;
        // One percent allows 435.6 to 444.4 Hz; plain resampling would give 660 Hz at speed 1.5
        // and 220 Hz at 0.5.
        EXPECT_NEAR(toneFrequency(samples), 440.0, 440.0 * 0.01) << "at speed " << c.speed;
        EXPECT_NEAR(soundingSeconds(samples), c.seconds, 0.08) << "at speed " << c.speed;
    }
}

TEST_F(PlayCommandTest, ASpeedOutsideTheRangeIsRefused)
{
    // Above the range, below it, and not a number. Exit code 2 sets a refused option apart from
    // the 1 of a failed playback.
    for (const char *speed : {"3", "0.1", "fast"}) {
        const ProbeRun run = play({"a.mp3"}, {"--output", "null", "--speed", speed});
        EXPECT_EQ(run.exitCode, 2) << speed;
        EXPECT_TRUE(run.lines.isEmpty()) << speed;
    }
}

} // namespace
} // namespace lumara
