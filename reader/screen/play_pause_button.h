#pragma once

#include "reader/platform/audio/player_reports.h"
#include "reader/screen/bar_button.h"

#include <QTimer>
#include <QVariantAnimation>

namespace lumara {

class AudioPlayer;
class ReaderState;

// The play/pause button: the pause glyph while the player plays, the play glyph otherwise.
// It follows isPlaying and repaints alone when the flag changes. While a verse asked to play
// has not started after kPatienceMilliseconds (opening or waiting for data), a turning arc
// around the glyph says the sound is on its way.
class PlayPauseButton : public BarButton {
    Q_OBJECT
public:
    explicit PlayPauseButton(const ReaderState &readerState, QWidget *parent = nullptr);

    static constexpr int kPatienceMilliseconds = 500;

    // Follows the player's state for the arc.
    void watch(const AudioPlayer &player);
    // The arc is shown.
    bool waiting() const { return _turn.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void followState(PlayerStateReport report);

    QTimer _patience;
    QVariantAnimation _turn;
};

} // namespace lumara
