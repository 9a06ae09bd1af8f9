#include "reader/recitation/recitation.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/state/reader_state.h"

namespace lumara {

namespace {

constexpr int kMaxRepetitions = 7;

} // namespace

Recitation::Recitation(RecitationContext context) : _context(std::move(context))
{
}

QCoro::Task<> Recitation::init(VerseLocationLoader &loader)
{
    co_await _events.init(loader);
}

QCoro::Task<> Recitation::updateLocationAndSeek(int entry)
{
    co_await _events.updateLocationAndSeek(entry);
}

QCoro::Task<> Recitation::repetitionStep()
{
    ReaderState &state = _context.state;
    state.repetitionCount = state.repetitionCount == kMaxRepetitions ? 1 : state.repetitionCount + 1;
    co_await _editor.updatePlayList();
}

QCoro::Task<> Recitation::play()
{
    co_await _context.player.play();
}

} // namespace lumara
