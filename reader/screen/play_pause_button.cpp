/*
 * Draws a play/pause button, with an arc over it while sound is slow to start. The glyph follows
 * ReaderState and the arc follows AudioPlayer, independently of each other. Player reports go to
 * followState, which starts a single-shot timer; when that runs out it starts an endless
 * animation, whose running state is what waiting() tests and paintEvent draws from.
 */
#include "reader/screen/play_pause_button.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/screen/keyboard_shortcuts.h"
#include "reader/screen/screen_colors.h"
#include "reader/state/reader_state.h"

#include <QPainter>

namespace lumara {

namespace {
Glyph glyphFor(bool playing)
{
    return playing ? Glyph::pause : Glyph::play;
}
} // namespace

PlayPauseButton::PlayPauseButton(const ReaderState &readerState, QWidget *parent)
    : BarButton(glyphFor(readerState.isPlaying), playerBarIconColor(), shortcutToolTip(ReaderCommand::playPause),
                parent)
{
    connect(&readerState, &ReaderState::isPlayingChanged, this,
            [this, &readerState] { setGlyph(glyphFor(readerState.isPlaying)); });
    _patience.setSingleShot(true);
    _patience.setInterval(kPatienceMilliseconds);
    connect(&_patience, &QTimer::timeout, &_turn, [this] { _turn.start(); });
    _turn.setStartValue(0.0);
    _turn.setEndValue(1.0);
    _turn.setDuration(1000);
    _turn.setLoopCount(-1);
    connect(&_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void PlayPauseButton::watch(const AudioPlayer &player)
{
    connect(&player, &AudioPlayer::playerStateChanged, this, &PlayPauseButton::followState);
    // The signal tells only of later changes, so the present state is fed in once by hand; a
    // player already loading starts the timer here.
    followState({player.playing(), player.processingState()});
}

void PlayPauseButton::followState(PlayerStateReport report)
{
    const bool starting = report.playing
        && (report.processingState == ProcessingState::loading || report.processingState == ProcessingState::buffering);
    if (starting) {
        // A second report while starting, such as buffering after loading, must not restart the
        // timer: the 500 ms count from the first one.
        if (!_patience.isActive() && !waiting())
            _patience.start();
        return;
    }
    _patience.stop();
    if (waiting()) {
        _turn.stop();
        // Erases the last arc drawn: waiting() is false by now, so paintEvent stops after the
        // plain button.
        update();
    }
}

void PlayPauseButton::paintEvent(QPaintEvent *event)
{
    BarButton::paintEvent(event);
    if (!waiting())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(playerBarIconColor(), 2.5);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QRectF ring = QRectF(rect()).adjusted(6, 6, -6, -6);
    // drawArc counts in sixteenths of a degree, counter-clockwise when positive, so the minus
    // turns the arc clockwise: at 0.25 the start is -1440, a quarter turn. The arc itself spans
    // 100 degrees.
    const int start = int(-_turn.currentValue().toDouble() * 360.0 * 16.0);
    painter.drawArc(ring, start, 100 * 16);
}

} // namespace lumara
