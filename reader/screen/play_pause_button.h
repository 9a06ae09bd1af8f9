#pragma once

#include "reader/screen/bar_button.h"
#include "reader/state/frame_watcher.h"
#include "reader/state/observable.h"

namespace lumara {

// The play/pause button: the pause glyph while the player plays, the play glyph otherwise.
// It watches the playing flag and repaints alone when the flag changes.
class PlayPauseButton : public BarButton {
    Q_OBJECT
public:
    PlayPauseButton(Observable<bool> &isPlaying, QWidget *parent = nullptr);

private:
    Observable<bool> &_isPlaying;
    FrameWatcher _watcher;
};

} // namespace lumara
