#include "reader/screen/play_pause_button.h"

#include "reader/screen/screen_colors.h"
#include "reader/state/reader_state.h"

namespace lumara {

namespace {
Glyph glyphFor(bool playing)
{
    return playing ? Glyph::pause : Glyph::play;
}
} // namespace

PlayPauseButton::PlayPauseButton(const ReaderState &readerState, QWidget *parent)
    : BarButton(glyphFor(readerState.isPlaying), playerBarIconColor(), QString(), parent)
{
    connect(&readerState, &ReaderState::isPlayingChanged, this,
            [this, &readerState] { setGlyph(glyphFor(readerState.isPlaying)); });
}

} // namespace lumara
