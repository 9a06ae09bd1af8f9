#pragma once

#include "reader/screen/bar.h"

namespace lumara {

class BarButton;
class PlayPauseButton;
class PopupMenu;
class RangeButton;
class RepeatButton;
class SpeedButton;
class StudyPlan;
class ReaderState;

// The bottom player bar: one centred row of eight controls, right to left: repeat, speed,
// previous verse, play/pause, stop, next verse, reciter menu, and the range with its pass. It
// only reports what was pressed.
class PlayerBar : public Bar {
    Q_OBJECT
public:
    PlayerBar(const ReaderState &readerState, const StudyPlan &plan, const QStringList &reciterNames,
              QWidget *parent = nullptr);

    RepeatButton *repeatButton() const { return _repeat; }
    SpeedButton *speedButton() const { return _speed; }
    BarButton *previousVerseButton() const { return _previous; }
    PlayPauseButton *playPauseButton() const { return _playPause; }
    BarButton *stopButton() const { return _stop; }
    BarButton *nextVerseButton() const { return _next; }
    BarButton *reciterButton() const { return _reciter; }
    PopupMenu *reciterMenu() const { return _reciterMenu; }
    RangeButton *rangeButton() const { return _range; }

signals:
    void repeatPressed();
    void speedChosen(double speed);
    void previousVersePressed();
    void playPausePressed();
    void stopPressed();
    void nextVersePressed();
    void reciterChosen(const QString &displayName);

private:
    RepeatButton *_repeat;
    SpeedButton *_speed;
    BarButton *_previous;
    PlayPauseButton *_playPause;
    BarButton *_stop;
    BarButton *_next;
    BarButton *_reciter;
    PopupMenu *_reciterMenu;
    RangeButton *_range;
};

} // namespace lumara
