#include "reader/screen/play_pause_button.h"

#include "reader/screen/screen_colors.h"

namespace lumara {

namespace {
Glyph glyphFor(bool playing)
{
    return playing ? Glyph::pause : Glyph::play;
}
} // namespace

PlayPauseButton::PlayPauseButton(Observable<bool> &isPlaying, QWidget *parent)
    : BarButton(glyphFor(isPlaying.value()), playerBarIconColor(), QString(), parent), _isPlaying(isPlaying),
      _watcher([this] { setGlyph(glyphFor(_isPlaying.value())); })
{
    _watcher.watch(isPlaying);
}

} // namespace lumara
