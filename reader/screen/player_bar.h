#pragma once

#include "reader/screen/bar.h"

namespace lumara {

class BarButton;
class PlayPauseButton;
class PopupMenu;
class RepeatButton;
struct ReaderState;

// The bottom player bar: one centred row of six controls, right to left: repeat, previous
// verse, play/pause, stop, next verse, reciter menu. It only reports what was pressed.
class PlayerBar : public Bar {
    Q_OBJECT
public:
    PlayerBar(ReaderState &state, const QStringList &reciterNames, QWidget *parent = nullptr);

    RepeatButton *repeatButton() const { return repeat_; }
    BarButton *previousVerseButton() const { return previous_; }
    PlayPauseButton *playPauseButton() const { return playPause_; }
    BarButton *stopButton() const { return stop_; }
    BarButton *nextVerseButton() const { return next_; }
    BarButton *reciterButton() const { return reciter_; }
    PopupMenu *reciterMenu() const { return reciterMenu_; }

signals:
    void repeatPressed();
    void previousVersePressed();
    void playPausePressed();
    void stopPressed();
    void nextVersePressed();
    void reciterChosen(const QString &displayName);

private:
    RepeatButton *repeat_;
    BarButton *previous_;
    PlayPauseButton *playPause_;
    BarButton *stop_;
    BarButton *next_;
    BarButton *reciter_;
    PopupMenu *reciterMenu_;
};

} // namespace lumara
