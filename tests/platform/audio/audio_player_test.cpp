#include "support/wait_for.h"
#include "reader/platform/audio/audio_player.h"
#include "reader/platform/audio/player_exception.h"
#include "reader/platform/lifetime.h"
#include "support/fake_audio_backend.h"
#include "support/qstring_printer.h"
#include "support/report_log.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <memory>

namespace lumara {
namespace {

using testing::ReportLog;

QList<PlaylistItem> makeItems(int count)
{
    QList<PlaylistItem> items;
    for (int i = 0; i < count; ++i)
        items << makePlaylistItem(QStringLiteral("https://audio.test/%1.mp3").arg(i));
    return items;
}

class AudioPlayerTest : public ::testing::Test {
protected:
    static std::unique_ptr<AudioPlayer> makePlayer(FakeAudioBackend *&fake)
    {
        auto backend = std::make_unique<FakeAudioBackend>();
        fake = backend.get();
        return std::make_unique<AudioPlayer>(std::move(backend));
    }

    // Attaches a playlist of count items, then forgets the reports and commands so far.
    void attach(int count, bool preload = true)
    {
        lumara::testing::waitFor(playlist.addAll(makeItems(count)));
        lumara::testing::waitFor(player->setAudioSource(playlist, preload));
        log.take();
        fake->clearRecords();
    }

    ConcatenatingPlaylist playlist;
    FakeAudioBackend *fake = nullptr;
    std::unique_ptr<AudioPlayer> player = makePlayer(fake);
    ReportLog log {*player};
};

TEST_F(AudioPlayerTest, AttachingPreloadsTheFirstItemPaused)
{
    lumara::testing::waitFor(playlist.addAll(makeItems(3)));
    lumara::testing::waitFor(player->setAudioSource(playlist));

    EXPECT_EQ(fake->queueUrls().size(), 3);
    EXPECT_EQ(fake->commands().last(), "load 0 https://audio.test/0.mp3 paused");
    EXPECT_EQ(player->currentIndex(), 0);
    EXPECT_EQ(player->processingState(), ProcessingState::loading);
    EXPECT_TRUE(log.take().contains("index 0"));
}

TEST_F(AudioPlayerTest, AReceiverConnectedLaterReadsTheCurrentIndexThenHearsWhileConnected)
{
    attach(3);
    lumara::testing::waitFor(player->seek(2));

    std::vector<std::optional<int>> seen {player->currentIndex()};
    const QMetaObject::Connection connection = QObject::connect(
        player.get(), &AudioPlayer::currentIndexReported, [&](std::optional<int> index) { seen.push_back(index); });
    lumara::testing::waitFor(player->seek(1));
    QObject::disconnect(connection);
    lumara::testing::waitFor(player->seek(0));

    EXPECT_EQ(seen, (std::vector<std::optional<int>> {2, 1}));
}

TEST_F(AudioPlayerTest, ReportsAreDeliveredBeforeTheOperationCompletes)
{
    attach(3);
    QStringList seenAfterSeek;
    lumara::testing::waitFor([&]() -> QCoro::Task<> {
        co_await player->seek(2);
        seenAfterSeek = log.take();
    }());
    EXPECT_TRUE(seenAfterSeek.contains("index 2"));
}

TEST_F(AudioPlayerTest, PlaysThroughThePlaylistAndCompletesStillPlaying)
{
    attach(3);
    lumara::testing::waitFor(player->play());
    fake->startCurrent();
    fake->finishCurrent();
    fake->startCurrent();
    fake->finishCurrent();
    fake->startCurrent();
    fake->finishCurrent();

    EXPECT_EQ(log.take(),
              (QStringList {"playing true", "state ready", "index 1", "state loading", "state ready", "index 2",
                            "state loading", "state ready", "state completed"}));
    EXPECT_TRUE(player->playing());
    // The engine went on by itself: the only load was the preload of item 0.
    EXPECT_TRUE(fake->loadedUrls().isEmpty());

    lumara::testing::waitFor(player->pause());
    EXPECT_EQ(log.take(), (QStringList {"playing false"}));

    lumara::testing::waitFor(player->play());
    EXPECT_EQ(fake->commands().last(), "load 2 https://audio.test/2.mp3 playing");
    EXPECT_EQ(log.take(), (QStringList {"playing true", "state loading"}));
}

TEST_F(AudioPlayerTest, PlayWhileStillPlayingAtTheEndChangesNothing)
{
    attach(1);
    lumara::testing::waitFor(player->play());
    fake->finishCurrent();
    log.take();
    fake->clearRecords();
    lumara::testing::waitFor(player->play());
    EXPECT_TRUE(fake->commands().isEmpty());
    EXPECT_TRUE(log.take().isEmpty());
    EXPECT_EQ(player->processingState(), ProcessingState::completed);
}

TEST_F(AudioPlayerTest, PlayResumesTheOpenItemAndPauseKeepsIt)
{
    attach(2);
    lumara::testing::waitFor(player->play());
    lumara::testing::waitFor(player->pause());
    lumara::testing::waitFor(player->play());
    EXPECT_EQ(fake->commands(), (QStringList {"resume", "pause", "resume"}));
    EXPECT_EQ(log.take(), (QStringList {"playing true", "playing false", "playing true"}));
}

TEST_F(AudioPlayerTest, SeekReportsTheTargetEvenWhenAlreadyCurrent)
{
    attach(4);
    lumara::testing::waitFor(player->seek(3));
    lumara::testing::waitFor(player->seek(3));
    EXPECT_EQ(log.take(), (QStringList {"index 3", "index 3"}));
    EXPECT_EQ(fake->commands(),
              (QStringList {"load 3 https://audio.test/3.mp3 paused", "load 3 https://audio.test/3.mp3 paused"}));
}

TEST_F(AudioPlayerTest, SeekOutsideThePlaylistFailsWithThePlayersOwnError)
{
    attach(2);
    for (int index : {-1, 2}) {
        try {
            lumara::testing::waitFor(player->seek(index));
            ADD_FAILURE() << "seek to " << index << " succeeded";
        } catch (const PlayerException &error) {
            EXPECT_EQ(error.code(), PlayerException::invalidIndex);
        }
    }
    EXPECT_EQ(player->currentIndex(), 0);
}

struct StepCase {
    const char *name;
    int start;
    bool forward;
    int expected;
    bool reports;
};

TEST_F(AudioPlayerTest, NextAndPreviousStopAtTheEnds)
{
    const StepCase cases[] = {
        {"next from the middle", 1, true, 2, true},
        {"previous from the middle", 1, false, 0, true},
        {"next at the last item", 2, true, 2, false},
        {"previous at the first item", 0, false, 0, false},
    };
    attach(3);
    for (const auto &step : cases) {
        SCOPED_TRACE(step.name);
        lumara::testing::waitFor(player->seek(step.start));
        log.take();
        lumara::testing::waitFor(step.forward ? player->seekToNext() : player->seekToPrevious());
        EXPECT_EQ(player->currentIndex(), step.expected);
        EXPECT_EQ(log.take(), step.reports ? QStringList {indexReportLine(step.expected)} : QStringList {});
    }
}

TEST_F(AudioPlayerTest, SeekToCurrentStartReopensTheCurrentItem)
{
    attach(3);
    lumara::testing::waitFor(player->seek(1));
    fake->clearRecords();
    lumara::testing::waitFor(player->seekToCurrentStart());
    EXPECT_EQ(fake->commands(), (QStringList {"load 1 https://audio.test/1.mp3 paused"}));
    EXPECT_EQ(player->currentIndex(), 1);
}

enum class Edit { insert, remove };

struct EditCase {
    const char *name;
    Edit edit;
    int at;
    int expectedIndex;
    bool reportsIndex;
    bool reopens;
    ProcessingState expectedState;
};

// Five items, item 2 playing; then one edit.
TEST_F(AudioPlayerTest, EditsMoveTheCurrentIndex)
{
    const EditCase cases[] = {
        {"insert before", Edit::insert, 0, 3, true, false, ProcessingState::ready},
        {"insert at", Edit::insert, 2, 3, true, false, ProcessingState::ready},
        {"insert after", Edit::insert, 3, 2, false, false, ProcessingState::ready},
        {"insert at the end", Edit::insert, 5, 2, false, false, ProcessingState::ready},
        {"remove before", Edit::remove, 1, 1, true, false, ProcessingState::ready},
        {"remove after", Edit::remove, 4, 2, false, false, ProcessingState::ready},
        {"remove the current item", Edit::remove, 2, 2, true, true, ProcessingState::loading},
    };
    for (const auto &edit : cases) {
        SCOPED_TRACE(edit.name);
        ConcatenatingPlaylist five;
        lumara::testing::waitFor(five.addAll(makeItems(5)));
        lumara::testing::waitFor(player->setAudioSource(five));
        lumara::testing::waitFor(player->seek(2));
        lumara::testing::waitFor(player->play());
        fake->startCurrent();
        const QUrl playingUrl = fake->queueUrls().at(2);
        log.take();
        fake->clearRecords();

        if (edit.edit == Edit::insert)
            lumara::testing::waitFor(five.insert(edit.at, makePlaylistItem("https://audio.test/new.mp3")));
        else
            lumara::testing::waitFor(five.removeAt(edit.at));

        EXPECT_EQ(player->currentIndex(), edit.expectedIndex);
        EXPECT_EQ(log.take().contains(indexReportLine(edit.expectedIndex)), edit.reportsIndex);
        EXPECT_EQ(fake->loadedUrls().isEmpty(), !edit.reopens);
        EXPECT_EQ(player->processingState(), edit.expectedState);
        EXPECT_EQ(fake->queueUrls(), [&] {
            QList<QUrl> urls;
            for (const auto &item : five.items())
                urls << item.url;
            return urls;
        }());
        if (!edit.reopens) {
            EXPECT_EQ(fake->queueUrls().at(*player->currentIndex()), playingUrl);
        }
        EXPECT_TRUE(player->playing());
    }
}

TEST_F(AudioPlayerTest, RemovingTheCurrentLastItemEndsThePlaylist)
{
    attach(3);
    lumara::testing::waitFor(player->seek(2));
    lumara::testing::waitFor(player->play());
    log.take();
    lumara::testing::waitFor(playlist.removeAt(2));
    EXPECT_EQ(log.take(), (QStringList {"index 1", "state completed"}));
    EXPECT_EQ(fake->commands().last(), "unload");
}

TEST_F(AudioPlayerTest, RemovingTheOnlyItemLeavesNoCurrentItem)
{
    attach(1);
    lumara::testing::waitFor(playlist.removeAt(0));
    EXPECT_EQ(player->currentIndex(), std::nullopt);
    EXPECT_EQ(log.take(), (QStringList {"index none", "state idle"}));
}

TEST_F(AudioPlayerTest, EditsOutsideThePlaylistFail)
{
    attach(2);
    EXPECT_THROW(lumara::testing::waitFor(playlist.insert(3, makePlaylistItem("https://audio.test/x.mp3"))),
                 PlayerException);
    EXPECT_THROW(lumara::testing::waitFor(playlist.removeAt(2)), PlayerException);
    EXPECT_EQ(playlist.length(), 2);
}

TEST_F(AudioPlayerTest, ClearLeavesNoCurrentItemAndAppendMakesItemZeroCurrent)
{
    attach(3);
    lumara::testing::waitFor(player->seek(2));
    log.take();

    lumara::testing::waitFor(playlist.clear());
    EXPECT_EQ(log.take(), (QStringList {"index none", "state idle"}));
    EXPECT_EQ(fake->queueUrls().size(), 0);

    lumara::testing::waitFor(playlist.addAll(makeItems(2)));
    EXPECT_EQ(log.take(), (QStringList {"index 0"}));
    EXPECT_EQ(fake->queueUrls().size(), 2);
}

TEST_F(AudioPlayerTest, AppendWhilePlayingAnEmptyPlaylistStartsItemZero)
{
    attach(0);
    lumara::testing::waitFor(player->play());
    lumara::testing::waitFor(playlist.addAll(makeItems(2)));
    EXPECT_EQ(fake->commands().last(), "load 0 https://audio.test/0.mp3 playing");
    EXPECT_EQ(player->processingState(), ProcessingState::loading);
}

TEST_F(AudioPlayerTest, StopKeepsThePlaylistAndTheCurrentItem)
{
    attach(3);
    lumara::testing::waitFor(player->seek(1));
    lumara::testing::waitFor(player->play());
    fake->startCurrent();
    log.take();
    fake->clearRecords();

    lumara::testing::waitFor(player->stop());
    EXPECT_EQ(log.take(), (QStringList {"playing false", "state idle"}));
    EXPECT_EQ(player->currentIndex(), 1);
    EXPECT_EQ(playlist.length(), 3);
    EXPECT_EQ(fake->openIndex(), std::nullopt);

    lumara::testing::waitFor(player->play());
    EXPECT_EQ(fake->commands().last(), "load 1 https://audio.test/1.mp3 playing");
}

TEST_F(AudioPlayerTest, FailedItemStopsThePlayerThereAndPlayRetries)
{
    attach(3);
    lumara::testing::waitFor(player->play());
    fake->startCurrent();
    fake->finishCurrent();
    log.take();
    fake->clearRecords();

    fake->failCurrent("HTTP 404");
    EXPECT_EQ(log.take(), (QStringList {"playing false", "state idle", "error 1 HTTP 404"}));
    EXPECT_EQ(player->currentIndex(), 1);

    lumara::testing::waitFor(player->play());
    EXPECT_EQ(fake->commands().last(), "load 1 https://audio.test/1.mp3 playing");
    EXPECT_TRUE(player->playing());
}

TEST_F(AudioPlayerTest, PreloadedItemFailsQuietlyUntilPlayIsAsked)
{
    attach(3);
    fake->failCurrent("Failed to resolve hostname");
    EXPECT_EQ(log.take(), (QStringList {"state idle"})) << "nobody asked to hear it yet";

    lumara::testing::waitFor(player->play());
    EXPECT_EQ(fake->commands().last(), "load 0 https://audio.test/0.mp3 playing");
    fake->failCurrent("Failed to resolve hostname");
    EXPECT_EQ(log.take(),
              (QStringList {"playing true", "state loading", "playing false", "state idle",
                            "error 0 Failed to resolve hostname"}));
}

TEST_F(AudioPlayerTest, BufferingIsReportedWhileTheItemIsOpen)
{
    attach(1);
    lumara::testing::waitFor(player->play());
    fake->startCurrent();
    fake->setBuffering(true);
    fake->setBuffering(false);
    EXPECT_EQ(log.take(), (QStringList {"playing true", "state ready", "state buffering", "state ready"}));
}

// A handler that commands the player while a report is delivered (as the reader does on
// completion of the last page): every receiver still sees every report in the same order.
TEST_F(AudioPlayerTest, CommandsFromHandlersKeepTheReportOrder)
{
    QObject rewinding;
    QObject::connect(player.get(), &AudioPlayer::playerStateChanged, &rewinding, [this](PlayerStateReport report) {
        if (report.processingState == ProcessingState::completed) {
            player->stop();
            player->seek(0);
        }
    });
    // Connected after the handler that commands the player, and from the start like `log`.
    ReportLog second(*player);
    attach(2);
    second.take();

    lumara::testing::waitFor(player->seek(1));
    lumara::testing::waitFor(player->play());
    fake->startCurrent();
    fake->finishCurrent();

    const QStringList expected {"index 1",       "playing true", "state ready", "state completed",
                                "playing false", "state idle",   "index 0",     "state loading"};
    EXPECT_EQ(log.take(), expected);
    EXPECT_EQ(second.take(), expected);
    EXPECT_EQ(fake->commands().last(), "load 0 https://audio.test/0.mp3 paused");
}

TEST_F(AudioPlayerTest, ShutDownEndsReportsAndLaterOperationsFail)
{
    attach(2);
    player->shutDown();
    // The player's life as far as operations go has ended: they end with ObjectGone.
    EXPECT_THROW(lumara::testing::waitFor(player->play()), ObjectGone);
    lumara::testing::waitFor(playlist.addAll(makeItems(1)));
    EXPECT_TRUE(log.take().isEmpty());
}

TEST(PlaylistItemTest, EveryItemIsDistinctAlsoForEqualAddresses)
{
    const auto first = makePlaylistItem("https://audio.test/a.mp3");
    const auto second = makePlaylistItem("https://audio.test/a.mp3");
    EXPECT_EQ(first.url, QUrl("https://audio.test/a.mp3"));
    EXPECT_EQ(first.url, second.url);
    EXPECT_NE(first.id, second.id);
}

} // namespace
} // namespace lumara
