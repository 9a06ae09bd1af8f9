#pragma once

#include "fake_audio_backend.h"

#include <QCoro/QCoroTimer>
#include <chrono>
#include <memory>

namespace lumara {

// The fake engine, but every queue edit completes a moment later, as a real engine's do: the
// reader's edits then wait at each operation and can overlap with other work. An edit still
// waiting when the engine is destroyed is dropped.
class SlowAudioBackend : public FakeAudioBackend {
public:
    ~SlowAudioBackend() override { *alive_ = false; }

    QCoro::Task<> append(QList<PlaylistItem> items) override
    {
        const std::shared_ptr<bool> alive = alive_;
        co_await QCoro::sleepFor(kDelay);
        if (*alive)
            co_await FakeAudioBackend::append(std::move(items));
    }
    QCoro::Task<> insert(int index, PlaylistItem item) override
    {
        const std::shared_ptr<bool> alive = alive_;
        co_await QCoro::sleepFor(kDelay);
        if (*alive)
            co_await FakeAudioBackend::insert(index, std::move(item));
    }
    QCoro::Task<> remove(int index) override
    {
        const std::shared_ptr<bool> alive = alive_;
        co_await QCoro::sleepFor(kDelay);
        if (*alive)
            co_await FakeAudioBackend::remove(index);
    }
    QCoro::Task<> clear() override
    {
        const std::shared_ptr<bool> alive = alive_;
        co_await QCoro::sleepFor(kDelay);
        if (*alive)
            co_await FakeAudioBackend::clear();
    }

private:
    static constexpr std::chrono::milliseconds kDelay{1};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace lumara
