#pragma once

#include "reader/platform/audio/playlist_item.h"
#include "reader/state/verse_counts.h"

#include <QObject>
#include <QString>
#include <algorithm>
#include <optional>

namespace lumara {

// A run of verses recited again and again: from `first` to `last` in book order, both
// included; `firstPage` is the page index `first` stands on, where every pass starts.
struct VerseRange {
    VersePlace first;
    VersePlace last;
    int firstPage = 0;

    bool contains(int chapter, int verse) const;
};

// Whether verse a comes before verse b in the book.
bool comesBefore(VersePlace a, VersePlace b);

// The silence after each verse heard: none, a fixed number of seconds (1..10), or as long as
// the verse itself, once or twice. With afterPass, a pass of a range ends with `seconds` of
// silence before the next pass starts.
struct PauseRule {
    enum class Kind { none, fixed, verseOnce, verseTwice };
    Kind kind = Kind::none;
    int seconds = 3;
    bool afterPass = false;

    bool operator==(const PauseRule &) const = default;
};

// The pause the engine adds after each item of a verse under the rule.
ItemPause itemPause(const PauseRule &rule);

// Where a recitation ends by itself: at the end of the page, the chapter, the part or the
// pass of the range, or when a sleep timer has run out and the verse heard then has ended.
enum class StopPoint { none, page, chapter, part, range, sleep };

// Names of the rules and stop points in the preferences ("pause/kind", "stop/point").
QString pauseKindName(PauseRule::Kind kind);
PauseRule::Kind pauseKindNamed(const QString &name);
QString stopPointName(StopPoint point);
StopPoint stopPointNamed(const QString &name);

// What a study recitation adds to the page's recitation: the range and its passes, the pauses
// and the stop point. One instance for the reader, on the UI thread; `changed` tells the
// player bar after every change made through its setters.
class StudyPlan : public QObject {
    Q_OBJECT

signals:
    void changed();

public:
    static constexpr int kMostPasses = 99;
    static constexpr int kMostPauseSeconds = 10;
    static constexpr int kLeastSleepMinutes = 5;
    static constexpr int kMostSleepMinutes = 120;

    const std::optional<VerseRange> &range() const { return _range; }
    // Sets the range (its ends put in book order) or clears it; the passes start again.
    void setRange(std::optional<VerseRange> range);
    // How many passes the range is recited, 1..99; 0 for without end.
    int passes() const { return _passes; }
    void setPasses(int passes);
    // The pass being recited, 1..; 0 while the range is not being recited.
    int pass() const { return _pass; }
    void setPass(int pass);
    // Whether this pass is the last one asked for. A range set while the page was recited is
    // heard without a pass begun: that is its first.
    bool lastPass() const { return _passes != 0 && std::max(_pass, 1) >= _passes; }

    const PauseRule &pause() const { return _pause; }
    void setPause(PauseRule pause);

    StopPoint stopPoint() const { return _stopPoint; }
    void setStopPoint(StopPoint point);
    // The length of the sleep timer, 5..120 minutes.
    int sleepMinutes() const { return _sleepMinutes; }
    void setSleepMinutes(int minutes);

    // Set when the sleep timer ran out: the recitation ends when the verse heard ends.
    bool sleepDue = false;
    // The item a step of the user's (next or previous verse) goes to, until the player reports
    // it: reaching it is not the verse before heard to its end, so no stop point ends there.
    int steppedTo = -1;
    // The verse the next carried-over page load starts at (the first verse of a pass).
    std::optional<VersePlace> startAt;

private:
    std::optional<VerseRange> _range;
    int _passes = 1;
    int _pass = 0;
    PauseRule _pause;
    StopPoint _stopPoint = StopPoint::none;
    int _sleepMinutes = 30;
};

} // namespace lumara
