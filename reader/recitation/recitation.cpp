#include "reader/recitation/recitation.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/state/reader_state.h"

namespace lumara {

namespace {

constexpr int kMaxRepetitions = 7;

} // namespace

Recitation::Recitation(RecitationContext context) : context_(std::move(context)) {}

QCoro::Task<> Recitation::init(VerseLocationLoader &loader)
{
    co_await events_.init(loader);
}

QCoro::Task<> Recitation::updateLocationAndSeek(int entry)
{
    co_await events_.updateLocationAndSeek(entry);
}

QCoro::Task<> Recitation::repetitionStep()
{
    Observable<int> &count = context_.state.repetitionCount;
    count = count == kMaxRepetitions ? 1 : count + 1;
    co_await editor_.updatePlayList();
}

QCoro::Task<> Recitation::play()
{
    co_await context_.player.play();
}

} // namespace lumara
