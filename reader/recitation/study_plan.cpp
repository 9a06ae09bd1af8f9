/*
 * Holds the settings of a study recitation and the rules for verse order, pauses and names. The
 * setters bring values into range before storing them, then emit changed, so readers of the plan
 * see limited values whatever was passed in. Names and enum values are converted in both
 * directions through the same two tables.
 */
#include "reader/recitation/study_plan.h"

#include <algorithm>
#include <array>
#include <utility>

namespace lumara {

namespace {

// The first row doubles as the fallback of both lookups, so "none" must stay in front, here and in
// the table below.
constexpr std::array<std::pair<PauseRule::Kind, const char *>, 4> kPauseKindNames {{
    {PauseRule::Kind::none, "none"},
    {PauseRule::Kind::fixed, "fixed"},
    {PauseRule::Kind::verseOnce, "verse"},
    {PauseRule::Kind::verseTwice, "verse-twice"},
}};

constexpr std::array<std::pair<StopPoint, const char *>, 6> kStopPointNames {{
    {StopPoint::none, "none"},
    {StopPoint::page, "page"},
    {StopPoint::chapter, "chapter"},
    {StopPoint::part, "part"},
    {StopPoint::range, "range"},
    {StopPoint::sleep, "sleep"},
}};

template<typename Value, std::size_t N>
Value valueNamed(const std::array<std::pair<Value, const char *>, N> &names, const QString &name)
{
    for (const auto &[value, text] : names) {
        if (name == QLatin1String(text))
            return value;
    }
    // An unknown or empty name gives the first row's value instead of an error.
    return names.front().first;
}

template<typename Value, std::size_t N>
QString nameOf(const std::array<std::pair<Value, const char *>, N> &names, Value value)
{
    for (const auto &[candidate, text] : names) {
        if (candidate == value)
            return QString::fromLatin1(text);
    }
    return QString::fromLatin1(names.front().second);
}

} // namespace

bool comesBefore(VersePlace a, VersePlace b)
{
    // The verse decides only within one chapter: 2:200 comes before 3:1.
    return a.chapter != b.chapter ? a.chapter < b.chapter : a.verse < b.verse;
}

bool VerseRange::contains(int chapter, int verse) const
{
    const VersePlace place {chapter, verse};
    // Both ends belong to the range: a place is inside when it is neither before the first nor
    // after the last.
    return !comesBefore(place, first) && !comesBefore(last, place);
}

ItemPause itemPause(const PauseRule &rule)
{
    switch (rule.kind) {
        case PauseRule::Kind::none:
            return {};
        case PauseRule::Kind::fixed:
            // Seconds become milliseconds: 5 gives 5000. The verse kinds instead set a multiple of
            // the item's length.
            return {.fixedMs = rule.seconds * 1000};
        case PauseRule::Kind::verseOnce:
            return {.lengthTimes = 1};
        case PauseRule::Kind::verseTwice:
            return {.lengthTimes = 2};
    }
    return {};
}

QString pauseKindName(PauseRule::Kind kind)
{
    return nameOf(kPauseKindNames, kind);
}

PauseRule::Kind pauseKindNamed(const QString &name)
{
    return valueNamed(kPauseKindNames, name);
}

QString stopPointName(StopPoint point)
{
    return nameOf(kStopPointNames, point);
}

StopPoint stopPointNamed(const QString &name)
{
    return valueNamed(kStopPointNames, name);
}

void StudyPlan::setRange(std::optional<VerseRange> range)
{
    // Ends given backwards, such as 2:10 to 2:5, are swapped; contains() would otherwise match no
    // verse.
    if (range && comesBefore(range->last, range->first))
        std::swap(range->first, range->last);
    _range = range;
    // A new range begins afresh: pass 0 makes the next playPause of a paused player start the
    // first pass.
    _pass = 0;
    startAt.reset();
    emit changed();
}

void StudyPlan::setPasses(int passes)
{
    // 0 passes the clamp because it means repeating without end.
    _passes = std::clamp(passes, 0, kMostPasses);
    emit changed();
}

void StudyPlan::setPass(int pass)
{
    // An unchanged pass emits nothing, unlike the other setters, which emit on each call.
    if (pass == _pass)
        return;
    _pass = pass;
    emit changed();
}

void StudyPlan::setPause(PauseRule pause)
{
    // Applied for every kind, so a rule of kind none also holds at least 1 second.
    pause.seconds = std::clamp(pause.seconds, 1, kMostPauseSeconds);
    _pause = pause;
    emit changed();
}

void StudyPlan::setStopPoint(StopPoint point)
{
    _stopPoint = point;
    // Choosing a stop point, even the same one again, discards a sleep stop that was already due.
    sleepDue = false;
    emit changed();
}

void StudyPlan::setSleepMinutes(int minutes)
{
    _sleepMinutes = std::clamp(minutes, kLeastSleepMinutes, kMostSleepMinutes);
    emit changed();
}

} // namespace lumara
