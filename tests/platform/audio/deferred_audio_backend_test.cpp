#include "reader/platform/audio/audio_player.h"
#include "reader/platform/audio/deferred_audio_backend.h"
#include "reader/platform/lifetime.h"
#include "support/fake_audio_backend.h"
#include "support/qstring_printer.h"
#include "support/wait_for.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <memory>

namespace lumara {
namespace {

// A player on an engine made later, as the reader's start makes it after the first paint.
class DeferredAudioBackendTest : public ::testing::Test {
protected:
    DeferredAudioBackendTest()
    {
        auto deferred = std::make_unique<DeferredAudioBackend>([this] {
            ++made;
            auto engine = std::make_unique<FakeAudioBackend>();
            fake = engine.get();
            return engine;
        });
        backend = deferred.get();
        player = std::make_unique<AudioPlayer>(std::move(deferred));
    }

    // Starts an operation as a key press does, without waiting; done tells when it completed.
    QCoro::Task<> started(QCoro::Task<> operation, bool &done, bool &gone)
    {
        try {
            co_await std::move(operation);
            done = true;
        } catch (const ObjectGone &) {
            gone = true;
        }
    }

    int made = 0;
    FakeAudioBackend *fake = nullptr;
    DeferredAudioBackend *backend = nullptr;
    ConcatenatingPlaylist playlist;
    std::unique_ptr<AudioPlayer> player;
};

TEST_F(DeferredAudioBackendTest, APlayBeforeTheEngineIsMadeIsHeardOnceItIs)
{
    lumara::testing::waitFor(playlist.addAll({makePlaylistItem(QStringLiteral("https://audio.test/1.mp3")),
                                              makePlaylistItem(QStringLiteral("https://audio.test/2.mp3"))}));
    bool attached = false, played = false, gone = false;
    auto attaching = started(player->setAudioSource(playlist), attached, gone);
    auto playing = started(player->play(), played, gone);
    lumara::testing::runQueued();
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(attached);
    EXPECT_FALSE(played);
    EXPECT_TRUE(player->playing()); // the player bar shows it at once

    backend->makeEngine();
    lumara::testing::runQueued();
    ASSERT_EQ(made, 1);
    EXPECT_TRUE(attached);
    EXPECT_TRUE(played);
    EXPECT_FALSE(gone);
    // In the order they were given: the attachment with its preload, then the play.
    EXPECT_EQ(fake->commands(),
              (QStringList {"clear", "append https://audio.test/1.mp3 https://audio.test/2.mp3",
                            "load 0 https://audio.test/1.mp3 paused", "resume"}));
    EXPECT_EQ(fake->openIndex(), 0);
    EXPECT_FALSE(fake->paused());

    // The engine's signals reach the player through it, and later commands go straight on.
    fake->startCurrent();
    EXPECT_EQ(player->processingState(), ProcessingState::ready);
    fake->finishCurrent();
    EXPECT_EQ(player->currentIndex(), 1);
    lumara::testing::waitFor(player->pause());
    EXPECT_EQ(fake->commands().last(), "pause");
}

TEST_F(DeferredAudioBackendTest, TheEngineIsMadeOnce)
{
    backend->makeEngine();
    backend->makeEngine();
    lumara::testing::waitFor(player->setSpeed(1.5));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(fake->speed(), 1.5);
}

TEST_F(DeferredAudioBackendTest, ShutDownBeforeItIsMadeTheEngineNeverIsAndWhatWaitedEnds)
{
    bool done = false, gone = false;
    auto volume = started(backend->setVolume(0.5), done, gone);
    lumara::testing::waitFor(backend->shutdown());
    EXPECT_TRUE(gone);
    EXPECT_FALSE(done);
    backend->makeEngine();
    EXPECT_EQ(made, 0);
    EXPECT_THROW(lumara::testing::waitFor(backend->setSpeed(2.0)), ObjectGone);
}

} // namespace
} // namespace lumara
