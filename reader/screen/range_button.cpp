/*
 * Writes a study plan's range and current pass as Arabic-Indic text and shows both on a flat tool
 * button. The text functions keep no state and read the plan afresh; the button calls them when it
 * is built and again when the plan signals a change.
 */
#include "reader/screen/range_button.h"

#include "reader/recitation/study_plan.h"
#include "reader/screen/menu_filter.h"
#include "reader/screen/screen_colors.h"

namespace lumara {

namespace {
constexpr int kHeight = 48;
} // namespace

QString rangeText(const StudyPlan &plan)
{
    if (!plan.range())
        return {};
    const VerseRange &range = *plan.range();
    const QString first =
        QStringLiteral("%1:%2").arg(arabicIndicNumber(range.first.chapter), arabicIndicNumber(range.first.verse));
    // The chapter is written again when the range ends in another one: 2:285 to 3:4 keeps both
    // chapters, while 2:255 to 2:257 ends in 257 alone.
    const QString last = range.last.chapter == range.first.chapter
        ? arabicIndicNumber(range.last.verse)
        : QStringLiteral("%1:%2").arg(arabicIndicNumber(range.last.chapter), arabicIndicNumber(range.last.verse));
    return QStringLiteral("%1–%2").arg(first, last);
}

QString passText(const StudyPlan &plan)
{
    if (!plan.range() || plan.pass() == 0)
        return {};
    const QString passes = plan.passes() == 0 ? QStringLiteral("∞") : arabicIndicNumber(plan.passes());
    return QStringLiteral("%1/%2").arg(arabicIndicNumber(plan.pass()), passes);
}

RangeButton::RangeButton(const StudyPlan &plan, QWidget *parent) : QToolButton(parent), _plan(plan)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setFixedHeight(kHeight);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setToolTip(tr("المقطع والوقفات والتوقف"));
    QPalette colours = palette();
    colours.setColor(QPalette::ButtonText, playerBarIconColor());
    setPalette(colours);
    // The plan is held by reference, so it must outlive the button.
    connect(&plan, &StudyPlan::changed, this, &RangeButton::showPlan);
    showPlan();
}

void RangeButton::showPlan()
{
    if (!_plan.range()) {
        setText(tr("مقطع"));
        return;
    }
    const QString pass = passText(_plan);
    // The numbers read left to right inside the right-to-left bar.
    const QString isolate = QStringLiteral("\u2066%1\u2069");
    // Range and pass are isolated separately, so the digits of one cannot be reordered with those
    // of the other.
    setText(pass.isEmpty() ? isolate.arg(rangeText(_plan))
                           : QStringLiteral("%1  %2").arg(isolate.arg(rangeText(_plan)), isolate.arg(pass)));
}

} // namespace lumara
