#pragma once

#include <QToolButton>

namespace lumara {

class StudyPlan;

// The player bar's range control: it shows the range set ("٢:٢٥٥–٢٥٧") and, while the range
// is recited, the pass of the passes ("٢/٥", "٢/∞" without end), or "مقطع" when no range is
// set; a press opens the study dialog. It follows the plan and repaints when it changes.
class RangeButton : public QToolButton {
    Q_OBJECT
public:
    explicit RangeButton(const StudyPlan &plan, QWidget *parent = nullptr);

private:
    void showPlan();

    const StudyPlan &_plan;
};

// The range as the player bar writes it, in Arabic-Indic digits: "CHAPTER:VERSE–VERSE" within
// one chapter, "CHAPTER:VERSE–CHAPTER:VERSE" across chapters.
QString rangeText(const StudyPlan &plan);
// The pass of the passes, "PASS/PASSES"; empty while the range is not recited.
QString passText(const StudyPlan &plan);

} // namespace lumara
