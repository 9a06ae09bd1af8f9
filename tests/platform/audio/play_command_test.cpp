#include "support/https_test_server.h"
#include "support/qstring_printer.h"
#include "support/tone_files.h"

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
    static void SetUpTestSuite()
    {
        files = new QTemporaryDir;
        writeToneMp3(files->filePath("a.mp3"), 440, 0.3);
        writeToneMp3(files->filePath("b.mp3"), 660, 0.3);
    }

    static void TearDownTestSuite()
    {
        delete files;
        files = nullptr;
    }

    ProbeRun play(const QStringList &names)
    {
        QStringList arguments {"play", "--output", "null"};
        for (const auto &name : names)
            arguments << server.url(name).toString();
        QProcess probe;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LUMARA_CA_FILE", server.caFile());
        probe.setProcessEnvironment(environment);
        probe.start(LUMARA_TOOL, arguments);
        if (!probe.waitForFinished(60000))
            return {};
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
