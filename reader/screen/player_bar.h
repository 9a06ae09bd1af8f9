#pragma once

#include <QWidget>

namespace lumara {

class BarButton;
class PlayPauseButton;
class PopupMenu;
class RepeatButton;
struct ReaderState;

// The bottom player bar: one centred row of six controls, right to left: repeat, previous
// verse, play/pause, stop, next verse, reciter menu. It only reports what was pressed.
class PlayerBar : public QWidget {
    Q_OBJECT
public:
    PlayerBar(ReaderState &state, const QStringList &reciterNames, QWidget *parent = nullptr);

    static constexpr int kHeight = 56;

    void setBackground(const QColor &color);
    QColor background() const { return background_; }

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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor background_;
    RepeatButton *repeat_;
    BarButton *previous_;
    PlayPauseButton *playPause_;
    BarButton *stop_;
    BarButton *next_;
    BarButton *reciter_;
    PopupMenu *reciterMenu_;
};

} // namespace lumara
