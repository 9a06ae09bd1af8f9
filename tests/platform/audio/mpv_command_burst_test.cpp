#include "reader/platform/audio/audio_player.h"
#include "reader/platform/detached.h"
#include "support/https_test_server.h"
#include "support/tone_files.h"
#include "support/wait_for.h"

#include <QCoro/QCoroTask>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <exception>
#include <memory>

namespace lumara {
namespace {

constexpr int kCommands = 3000;
// One burst closed a stream under a cancel about one time in three before streams outlived
// mpv's last call; four bursts catch such a fault nearly every run.
constexpr int kBursts = 4;
constexpr int kWaitMs = 60000;

// A burst of media-control commands, as the desktop's media keys and MPRIS clients send them,
// over verses that stream slowly: each stop or switch closes a verse stream while its reads
// wait for data, and mpv cancels such reads from its core thread. The burst also gives mpv far
// more commands at once than its event queue holds.
class MpvCommandBurstTest : public ::testing::Test {
protected:
    MpvCommandBurstTest()
    {
        writeToneMp3(files.filePath("a.mp3"), 440, 0.4);
        writeToneMp3(files.filePath("b.mp3"), 660, 1.0);
        server = std::make_unique<HttpsTestServer>(files.path());
        qputenv("LUMARA_CA_FILE", server->caFile().toUtf8());
        qputenv("LUMARA_AUDIO_OUTPUT", "null");
        player = AudioPlayer::createDefault();
        QObject::connect(&UnhandledErrorReporter::instance(), &UnhandledErrorReporter::reported, &receiver,
                         [this](const QString &operation, const QString &error) {
                             unhandled << QStringLiteral("%1: %2").arg(operation, error);
                         });
    }

    ~MpvCommandBurstTest() override
    {
        player->shutDown();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }

    QCoro::Task<> give(QCoro::Task<> command)
    {
        try {
            co_await std::move(command);
        } catch (const std::exception &error) {
            failures << QString::fromUtf8(error.what());
        } catch (...) {
            failures << QStringLiteral("unknown failure");
        }
        ++finished;
    }

    QTemporaryDir files;
    std::unique_ptr<HttpsTestServer> server;
    std::unique_ptr<AudioPlayer> player;
    ConcatenatingPlaylist playlist;
    QObject receiver;
    QStringList unhandled;
    QStringList failures;
    int finished = 0;
    std::vector<QCoro::Task<>> running;
};

TEST_F(MpvCommandBurstTest, ThousandsOfCommandsAreAllCarriedOutWithoutFault)
{
    const QStringList names {"a.mp3", "drip/b.mp3", "stall/b.mp3", "b.mp3", "drip/a.mp3", "stall/a.mp3"};
    QList<PlaylistItem> items;
    for (const QString &name : names)
        items << makePlaylistItem(server->url(name).toString());
    lumara::testing::waitFor(playlist.addAll(items));
    lumara::testing::waitFor(player->setAudioSource(playlist));

    QRandomGenerator random(18);
    for (int burst = 0; burst < kBursts; ++burst) {
        SCOPED_TRACE(burst);
        finished = 0;
        bool lastWasPlay = false;
        for (int i = 0; i < kCommands; ++i) {
            switch (random.bounded(6)) {
                case 0:
                case 1:
                    running.push_back(give(player->play()));
                    lastWasPlay = true;
                    break;
                case 2:
                    running.push_back(give(player->stop()));
                    lastWasPlay = false;
                    break;
                case 3:
                    running.push_back(give(player->pause()));
                    lastWasPlay = false;
                    break;
                case 4:
                    running.push_back(give(player->seekToNext()));
                    break;
                default:
                    running.push_back(give(player->seekToPrevious()));
                    break;
            }
            // The commands arrive one or a few per turn of the event loop, as messages from the
            // bus do, so that mpv opens and closes verse streams throughout the burst.
            if (random.bounded(3) == 0)
                QCoreApplication::processEvents();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished == kCommands; }, kWaitMs)) << finished;
        running.clear();
        EXPECT_EQ(failures, QStringList {});
        EXPECT_EQ(unhandled, QStringList {});
        EXPECT_EQ(player->playing(), lastWasPlay);
    }
    // The engine still answers: the last command's state holds and a play after it plays.
    lumara::testing::waitFor(player->seek(0));
    lumara::testing::waitFor(player->play());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return player->processingState() == ProcessingState::completed
                || player->processingState() == ProcessingState::loading
                || player->processingState() == ProcessingState::ready;
        },
        kWaitMs));
}

} // namespace
} // namespace lumara
