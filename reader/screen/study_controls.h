#pragma once

#include "reader/screen/study_dialog.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

namespace lumara {

class Recitation;
class RangeButton;

// The screen's side of study recitation: the range marked from the verse menu, the study
// dialog opened from the player bar's range control, and the pause and stop point kept in the
// preferences (their keys in preference_keys.h) and restored at start.
class StudyControls : public QObject {
    Q_OBJECT
public:
    // The page index a verse stands on; nullopt when it is not known.
    using PageOfVerse = std::function<std::optional<int>(VersePlace)>;

    StudyControls(QWidget *screen, Recitation &recitation, RangeButton &button, PageOfVerse pageOf);

    // The verse menu's "start of range" and "end of range": the other end stays when it keeps
    // the range in book order, else the range is that one verse.
    void markRangeStart(VersePlace verse);
    void markRangeEnd(VersePlace verse);

    void openDialog();
    // The open dialog, or nullptr.
    StudyDialog *dialog() const { return _dialog; }

    // Reads the saved pause and stop point into the plan.
    QCoro::Task<> restore();

private:
    StudyChoice shownChoice() const;
    // Sets the range, pauses and stop point of the choice and saves them.
    void apply(const StudyChoice &choice);
    void setRange(VersePlace first, VersePlace last);
    void closeDialog();

    QWidget *_screen;
    Recitation &_recitation;
    PageOfVerse _pageOf;
    QPointer<StudyDialog> _dialog;
};

} // namespace lumara
