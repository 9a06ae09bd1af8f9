#pragma once

#include "reader/recitation/study_plan.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class QSpinBox;

namespace lumara {

class ChapterField;

// What the study dialog sets: the range's ends, its passes (0 without end), the pause after
// each verse and the stop point.
struct StudyChoice {
    VersePlace first;
    VersePlace last;
    int passes = 1;
    PauseRule pause;
    StopPoint stopPoint = StopPoint::none;
    int sleepMinutes = 30;
};

// The study dialog, drawn inside the screen like the go-to-page dialog (a dimmed layer that
// takes every click and key, a panel in its centre): the range from a chapter and verse to a
// chapter and verse (the chapter fields type-to-filter), how many passes, the pause after
// each verse and after each pass, and the stop point. "تلاوة المقطع" recites the range,
// "حفظ" keeps the choice without playing, "مسح المقطع" clears the range.
class StudyDialog : public QWidget {
    Q_OBJECT

signals:
    void reciteAsked(const StudyChoice &choice);
    void saveAsked(const StudyChoice &choice);
    void clearAsked();
    void dismissed(); // a click outside the panel or Escape

public:
    StudyDialog(const StudyChoice &shown, QWidget *screen);

    StudyChoice choice() const;
    void setChoice(const StudyChoice &choice);

    ChapterField *firstChapter() const { return _firstChapter; }
    QSpinBox *firstVerse() const { return _firstVerse; }
    ChapterField *lastChapter() const { return _lastChapter; }
    QSpinBox *lastVerse() const { return _lastVerse; }
    QSpinBox *passes() const { return _passes; }
    QCheckBox *withoutEnd() const { return _withoutEnd; }
    QComboBox *pauseKind() const { return _pauseKind; }
    QSpinBox *pauseSeconds() const { return _pauseSeconds; }
    QCheckBox *pauseAfterPass() const { return _afterPass; }
    QComboBox *stopPoint() const { return _stopPoint; }
    QSpinBox *sleepMinutes() const { return _sleepMinutes; }
    QPushButton *reciteButton() const { return _recite; }
    QPushButton *saveButton() const { return _save; }
    QPushButton *clearButton() const { return _clear; }
    QFrame *panel() const { return _panel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The verse fields go up to the chosen chapter's verse count.
    void fitVerseFields();
    // The seconds and minutes are asked only when their choice needs them.
    void enableNumbers();

    QFrame *_panel;
    ChapterField *_firstChapter;
    QSpinBox *_firstVerse;
    ChapterField *_lastChapter;
    QSpinBox *_lastVerse;
    QSpinBox *_passes;
    QCheckBox *_withoutEnd;
    QComboBox *_pauseKind;
    QSpinBox *_pauseSeconds;
    QCheckBox *_afterPass;
    QComboBox *_stopPoint;
    QSpinBox *_sleepMinutes;
    QPushButton *_recite;
    QPushButton *_save;
    QPushButton *_clear;
};

} // namespace lumara
