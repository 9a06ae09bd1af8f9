/*
 * Connects the study dialog and the range marks to the recitation's plan. The plan is read from
 * the recitation whenever it is needed and no copy is kept here, so the dialog opens with the
 * current values. Choices go back through setRange, setPause and setStopPoint; savePlan writes the
 * pause and stop point settings, which restore() reads at a later start. The range itself is not
 * among the values saved.
 */
#include "reader/screen/study_controls.h"

#include "reader/platform/detached.h"
#include "reader/platform/preference_keys.h"
#include "reader/platform/preferences_store.h"
#include "reader/recitation/recitation.h"
#include "reader/screen/range_button.h"

namespace lumara {

namespace {

const QString kPauseKey = preferences::kPause;
const QString kPauseSecondsKey = preferences::kPauseSeconds;
const QString kPauseAfterPassKey = preferences::kPauseAfterPass;
const QString kStopPointKey = preferences::kStopPoint;
const QString kSleepMinutesKey = preferences::kSleepMinutes;

// The arguments are taken by value because the coroutine goes on using them after its caller has
// returned.
QCoro::Task<> savePlan(PauseRule pause, StopPoint stopPoint, int sleepMinutes)
{
    co_await PreferencesStore::saveText(kPauseKey, pauseKindName(pause.kind));
    co_await PreferencesStore::saveInt(kPauseSecondsKey, pause.seconds);
    co_await PreferencesStore::saveInt(kPauseAfterPassKey, pause.afterPass ? 1 : 0);
    co_await PreferencesStore::saveText(kStopPointKey, stopPointName(stopPoint));
    co_await PreferencesStore::saveInt(kSleepMinutesKey, sleepMinutes);
}

} // namespace

StudyControls::StudyControls(QWidget *screen, Recitation &recitation, RangeButton &button, PageOfVerse pageOf)
    : QObject(screen), _screen(screen), _recitation(recitation), _pageOf(std::move(pageOf))
{
    connect(&button, &QToolButton::clicked, this, &StudyControls::openDialog);
}

// Keeps the old end if it isn't before the new start. With a range of verses 5 to 10 in one
// chapter, marking 7 gives 7 to 10, while marking 12 gives 12 alone.
void StudyControls::markRangeStart(VersePlace verse)
{
    const auto &range = _recitation.context().plan.range();
    setRange(verse, range && !comesBefore(range->last, verse) ? range->last : verse);
}

// The mirror case: with 5 to 10, marking 8 gives 5 to 8, and marking 3 gives 3 alone.
void StudyControls::markRangeEnd(VersePlace verse)
{
    const auto &range = _recitation.context().plan.range();
    setRange(range && !comesBefore(verse, range->first) ? range->first : verse, verse);
}

void StudyControls::setRange(VersePlace first, VersePlace last)
{
    if (comesBefore(last, first))
        std::swap(first, last);
    // A range needs the page of its first verse, so the lookup comes after the swap. If no page is
    // found, the old range stays.
    const std::optional<int> page = _pageOf(first);
    if (!page)
        return;
    const StudyPlan &plan = _recitation.context().plan;
    runDetached(_recitation.setRange(VerseRange {first, last, *page}, plan.passes()), QStringLiteral("range choice"));
}

StudyChoice StudyControls::shownChoice() const
{
    const StudyPlan &plan = _recitation.context().plan;
    StudyChoice choice;
    if (plan.range()) {
        choice.first = plan.range()->first;
        choice.last = plan.range()->last;
    }
    choice.passes = plan.passes();
    choice.pause = plan.pause();
    choice.stopPoint = plan.stopPoint();
    choice.sleepMinutes = plan.sleepMinutes();
    return choice;
}

void StudyControls::openDialog()
{
    // One dialog at a time: a second click while it is open does nothing.
    if (_dialog)
        return;
    _dialog = new StudyDialog(shownChoice(), _screen);
    connect(_dialog, &StudyDialog::dismissed, this, &StudyControls::closeDialog);
    connect(_dialog, &StudyDialog::saveAsked, this, [this](const StudyChoice &choice) {
        apply(choice);
        closeDialog();
    });
    connect(_dialog, &StudyDialog::reciteAsked, this, [this](const StudyChoice &choice) {
        apply(choice);
        closeDialog();
        // The plan is asked, not the choice, since apply() sets no range when the page of the
        // first verse is unknown.
        if (_recitation.context().plan.range())
            _recitation.playRange();
    });
    connect(_dialog, &StudyDialog::clearAsked, this, [this] {
        // An empty range clears the old one, while the number of passes is carried over.
        runDetached(_recitation.setRange(std::nullopt, _recitation.context().plan.passes()),
                    QStringLiteral("range cleared"));
        closeDialog();
    });
    _dialog->show();
}

void StudyControls::closeDialog()
{
    // This runs from the dialog's own signals, so deletion waits for the event loop; deleting at
    // once would destroy the sender during its signal. Clearing the pointer lets openDialog make a
    // new one.
    if (_dialog)
        _dialog->deleteLater();
    _dialog = nullptr;
}

void StudyControls::apply(const StudyChoice &choice)
{
    const StudyPlan &plan = _recitation.context().plan;
    VersePlace first = choice.first;
    VersePlace last = choice.last;
    if (comesBefore(last, first))
        std::swap(first, last);
    // Without a page both the range and the passes stay as they were, but the pause and the stop
    // point below are still applied.
    if (const std::optional<int> page = _pageOf(first))
        runDetached(_recitation.setRange(VerseRange {first, last, *page}, choice.passes),
                    QStringLiteral("range choice"));
    runDetached(_recitation.setPause(choice.pause), QStringLiteral("pause choice"));
    if (choice.stopPoint != plan.stopPoint() || choice.sleepMinutes != plan.sleepMinutes())
        _recitation.setStopPoint(choice.stopPoint, choice.sleepMinutes);
    runDetached(savePlan(plan.pause(), plan.stopPoint(), plan.sleepMinutes()),
                QStringLiteral("saving the pause and the stop point"));
}

// A missing value falls back to a default: the seconds to those of a new PauseRule, the pause
// after a pass to off, the sleep time to 30 minutes.
QCoro::Task<> StudyControls::restore()
{
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::open();
    PauseRule pause;
    pause.kind = pauseKindNamed(store->textValue(kPauseKey).value_or(QString()));
    pause.seconds = int(store->intValue(kPauseSecondsKey).value_or(pause.seconds));
    pause.afterPass = store->intValue(kPauseAfterPassKey).value_or(0) != 0;
    const StopPoint stopPoint = stopPointNamed(store->textValue(kStopPointKey).value_or(QString()));
    const int sleepMinutes = int(store->intValue(kSleepMinutesKey).value_or(30));
    // With no stop point kept, the recitation's own stop settings are left alone, and the sleep
    // minutes read above go unused.
    if (stopPoint != StopPoint::none)
        _recitation.setStopPoint(stopPoint, sleepMinutes);
    co_await _recitation.setPause(pause);
}

} // namespace lumara
