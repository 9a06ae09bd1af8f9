#pragma once

#include "reader/screen/bar_button.h"

namespace lumara {

class ReaderState;

// The play/pause button: the pause glyph while the player plays, the play glyph otherwise.
// It follows isPlaying and repaints alone when the flag changes.
class PlayPauseButton : public BarButton {
    Q_OBJECT
public:
    explicit PlayPauseButton(const ReaderState &readerState, QWidget *parent = nullptr);
};

} // namespace lumara
