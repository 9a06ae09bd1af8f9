#include "reader/recitation/recitation.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/platform/audio/concatenating_playlist.h"
#include "reader/state/reader_state.h"

#include <algorithm>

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
    const ReaderState &state = _context.state;
    std::function<QCoro::Task<>()> step = [this, entry, chapters = state.chapters, verses = state.verses] {
        return seekIfStillShown(entry, chapters, verses);
    };
    co_await _editor.afterEdits(std::move(step));
}

QCoro::Task<> Recitation::seekIfStillShown(int entry, QList<int> chapters, QList<int> verses)
{
    // When the page's entries changed meanwhile (another page was loaded), the entry is no
    // longer the one asked for.
    const ReaderState &state = _context.state;
    const bool samePage = state.chapters == chapters && state.verses == verses;
    if (!samePage || entry < 0 || entry * _editor.layoutCount() >= _context.playlist.length())
        co_return;
    co_await _events.updateLocationAndSeek(entry);
}

QCoro::Task<> Recitation::repetitionStep()
{
    ReaderState &state = _context.state;
    state.repetitionCount = state.repetitionCount == kMaxRepetitions ? 1 : state.repetitionCount + 1;
    co_await _editor.updatePlaylist();
}

QCoro::Task<> Recitation::setRepetitionCount(int count)
{
    ReaderState &state = _context.state;
    count = std::clamp(count, 1, kMaxRepetitions);
    if (count == state.repetitionCount)
        co_return;
    state.repetitionCount = count;
    co_await _editor.updatePlaylist();
}

QCoro::Task<> Recitation::play()
{
    co_await _context.player.play();
}

} // namespace lumara
