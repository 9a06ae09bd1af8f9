#include "recitation_scenario.h"

#include "hiding_check.h"
#include "recitation_rig.h"

#include "reader/platform/detached.h"
#include "reader/recitation/audio_address.h"
#include "reader/recitation/long_press.h"
#include "reader/state/mushaf_tables.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>
#include <random>
#include <utility>

namespace lumara {

namespace {

// Pages 0..13 have verse-location files. The actions themselves go no further than page 11,
// and items are finished and verses stepped only below it, so a recitation carried on by
// itself ends on a written page too.
constexpr std::int64_t kWrittenPages = 14;
constexpr std::int64_t kActionPages = 12;
// Actions 0..19 one each, the item finishing four times as often.
constexpr int kRecitationActions = 24;
const QString kFailureCause = QStringLiteral("HTTP 404 from the scenario");

// Chapter 1 on page 0; chapter 2 from page 1 on, three to seven verses a page.
QList<RecitationRig::Entry> pageEntries(std::int64_t page)
{
    QList<RecitationRig::Entry> entries;
    if (page == 0) {
        for (int verse = 1; verse <= 7; ++verse)
            entries.append({1, verse});
        return entries;
    }
    int firstVerse = 1;
    for (std::int64_t earlier = 1; earlier < page; ++earlier)
        firstVerse += 3 + int(earlier * 7 % 5);
    for (int verse = firstVerse; verse < firstVerse + 3 + int(page * 7 % 5); ++verse)
        entries.append({2, verse});
    return entries;
}

QList<QList<RecitationRig::Entry>> writtenPages()
{
    QList<QList<RecitationRig::Entry>> pages;
    for (std::int64_t page = 0; page < kWrittenPages; ++page)
        pages << pageEntries(page);
    return pages;
}

class Scenario {
public:
    explicit Scenario(std::uint64_t seed) : _random(seed), _rig([this] { return below(4); })
    {
        for (std::int64_t page = 0; page < kWrittenPages; ++page)
            _rig.writePage(page, pageEntries(page));
        QObject::connect(&_rig.player, &AudioPlayer::playbackFailed, &_listening,
                         [this](const PlaybackError &) { _intent = Intent::any; });
        QObject::connect(&_rig.state, &ReaderState::locationIndexChanged, &_listening, [this] { highlightMoved(); });
        QObject::connect(&_rig.player, &AudioPlayer::currentIndexReported, &_listening, [this] {
            if (_awaitedFile && playerStandsAt(*_awaitedFile))
                _awaitedFile.reset();
        });
    }

    ScenarioResult run(std::uint64_t seed, int actionCount)
    {
        ScenarioResult result;
        result.seed = seed;
        _rig.start(below(int(kActionPages)));
        // Half the sequences recite with the words hidden from the start.
        if (below(2) == 1)
            _log << _hiding.act(0);
        for (int action = 0; action < actionCount; ++action) {
            _log << act();
            for (int turns = below(4); turns > 0; --turns)
                QCoreApplication::processEvents();
        }
        if (!_rig.setting.isHafs())
            _log << chooseReading(QStringLiteral("hafs"));
        _rig.settleUntilQuiet();
        result.actions = _log;
        result.failure = brokenInvariant();
        return result;
    }

private:
    // What the user last did to playback: started it (it must still play at the end), or
    // anything after which either outcome is right.
    enum class Intent { playing, any };

    int below(int bound) { return int(std::uniform_int_distribution<int>(0, bound - 1)(_random)); }

    QString act()
    {
        ReaderState &state = _rig.state;
        Setting &setting = _rig.setting;
        AudioPlayer &player = _rig.player;
        Recitation &recitation = _rig.recitation;
        const bool belowLastPages = setting.page < kActionPages - 1;
        // A page change made before a started recitation took hold (nothing highlighted, the
        // player not yet playing) lets the new page decide: a long press whose page is gone
        // does nothing.
        const auto leavePage = [&] {
            if (!player.playing() && state.locationIndex == -1)
                _intent = Intent::any;
        };
        const int choice = below(kRecitationActions + HidingCheck::kActions);
        if (choice >= kRecitationActions)
            return _hiding.act(choice - kRecitationActions);
        switch (choice) {
            case 0:
                if (!belowLastPages)
                    return QStringLiteral("(no next page)");
                leavePage();
                _rig.pager.animateToNextPage();
                return QStringLiteral("next page");
            case 1:
                leavePage();
                _rig.pager.animateToPreviousPage();
                return QStringLiteral("previous page");
            case 2: {
                const int page = below(int(kActionPages));
                leavePage();
                _rig.pageChanges.pageChanged(page);
                return QStringLiteral("jump to page %1").arg(page);
            }
            case 3: {
                const int row = below(2);
                const std::int64_t page = chapterTable()[std::size_t(row)].startPage - 1;
                const bool shown = page == setting.page;
                leavePage();
                setting.page = page;
                setting.pendingChapterRow = row;
                if (shown)
                    runDetached(_rig.pageChanges.pageChangedAndAligned(page), QStringLiteral("chapter"));
                else
                    _rig.pageChanges.pageChanged(page);
                if (state.locationIndex != -1)
                    _intent = Intent::any; // a highlighted chapter choice plays
                return QStringLiteral("chapter row %1").arg(row);
            }
            case 4:
                _rig.pageChanges.resized();
                return QStringLiteral("resize");
            case 5:
                return chooseReading(setting.isHafs() ? QStringLiteral("warsh") : QStringLiteral("hafs"));
            case 6:
                _intent = player.playing() ? Intent::any : Intent::playing;
                recitation.playPause();
                return QStringLiteral("play/pause");
            case 7:
                _intent = Intent::any;
                runDetached(recitation.stop(), QStringLiteral("stop"));
                return QStringLiteral("stop");
            case 8:
                if (!belowLastPages)
                    return QStringLiteral("(no next verse)");
                recitation.nextVerse();
                return QStringLiteral("next verse");
            case 9:
                recitation.previousVerse();
                return QStringLiteral("previous verse");
            case 10:
                runDetached(recitation.repetitionStep(), QStringLiteral("repeat"));
                return QStringLiteral("repeat to %1").arg(state.repetitionCount.value());
            case 11: {
                const QStringList names = _rig.recitation.context().catalogue.displayNames();
                const int row = below(int(names.size()));
                // Choosing a reciter plays; whether a choice overtaken by a page turn still
                // starts playback is left open, so only a recitation already going is held to it.
                if (!player.playing())
                    _intent = Intent::any;
                runDetached(recitation.chooseReciter(names.at(row)), QStringLiteral("reciter"));
                return QStringLiteral("reciter %1").arg(row);
            }
            case 12: {
                if (state.locations.isEmpty() || !setting.isHafs())
                    return QStringLiteral("(long press on a page without entries)");
                const int entry = below(int(state.locations.size()));
                _intent = Intent::playing;
                runDetached(
                    handleLongPress(setting, state, recitation, state.locations.at(entry).boundingRect().center()),
                    QStringLiteral("long press"));
                return QStringLiteral("long press on entry %1").arg(entry);
            }
            case 13:
                _intent = Intent::any;
                _rig.fake->failCurrent(kFailureCause);
                return QStringLiteral("item fails");
            case 14:
                return setRange();
            case 15:
                _intent = Intent::any; // the page's recitation may stand where the range ended
                runDetached(recitation.setRange(std::nullopt, 1), QStringLiteral("range cleared"));
                return QStringLiteral("range cleared");
            case 16: {
                const PauseRule rule {PauseRule::Kind(below(4)), 1 + below(10), below(2) == 1};
                // As for a reciter choice: a rebuild overtaken by a page load leaves open whether
                // playback started meanwhile goes on, so only a recitation already going is held to it.
                if (!player.playing())
                    _intent = Intent::any;
                runDetached(recitation.setPause(rule), QStringLiteral("pause"));
                return QStringLiteral("pause %1 %2 s%3")
                    .arg(pauseKindName(rule.kind))
                    .arg(rule.seconds)
                    .arg(rule.afterPass ? QStringLiteral(" and after each pass") : QString());
            }
            case 17: {
                const auto point = StopPoint(below(6));
                // As for the sleep timer: the page's last verse has ended and that end is still to
                // be dealt with (an edit defers it); a stop point chosen now ends the recitation
                // there.
                if (point != StopPoint::none && player.processingState() == ProcessingState::completed)
                    _intent = Intent::any;
                recitation.setStopPoint(point, 5);
                return QStringLiteral("stop point %1").arg(stopPointName(point));
            }
            case 18:
                // The page's last verse has ended and that end is still to be dealt with (an edit
                // defers it): the verse the timer lets finish has finished, and the recitation
                // ends there.
                if (player.processingState() == ProcessingState::completed)
                    _intent = Intent::any;
                recitation.sleepTimerRanOut();
                return QStringLiteral("sleep timer runs out");
            case 19: {
                // The speed dial's steps, and the keys' 0.05 steps past its ends.
                const double speed = 0.45 + 0.05 * below(33);
                _speedAsked = std::clamp(speed, AudioPlayer::kLeastSpeed, AudioPlayer::kMostSpeed);
                runDetached(player.setSpeed(speed), QStringLiteral("speed"));
                return QStringLiteral("speed %1").arg(speed);
            }
            default:
                if (!belowLastPages)
                    return QStringLiteral("(no finishing on the last pages)");
                // A stop point or the end of a range may end the recitation here.
                if (_rig.plan.stopPoint() != StopPoint::none || _rig.plan.range() || _rig.plan.sleepDue)
                    _intent = Intent::any;
                _rig.fake->startCurrent();
                _rig.fake->finishCurrent();
                return QStringLiteral("item finishes");
        }
    }

    // A range from a verse of one page to a verse of the same or a later page, recited 1..3
    // times or without end.
    QString setRange()
    {
        const int firstPage = 1 + below(int(kActionPages) - 2);
        const int lastPage = firstPage + below(2);
        const QList<RecitationRig::Entry> firstEntries = pageEntries(firstPage);
        const QList<RecitationRig::Entry> lastEntries = pageEntries(lastPage);
        const int first = below(int(firstEntries.size()));
        const int last =
            lastPage == firstPage ? first + below(int(firstEntries.size()) - first) : below(int(lastEntries.size()));
        const VerseRange range {{firstEntries[first].first, firstEntries[first].second},
                                {lastEntries[last].first, lastEntries[last].second},
                                firstPage};
        const int passes = below(4);
        // The verse playing may lie beyond the range's end: the recitation then stands still.
        _intent = Intent::any;
        runDetached(_rig.recitation.setRange(range, passes), QStringLiteral("range"));
        return QStringLiteral("range %1:%2-%3:%4 on page %5, %6 passes")
            .arg(range.first.chapter)
            .arg(range.first.verse)
            .arg(range.last.chapter)
            .arg(range.last.verse)
            .arg(firstPage)
            .arg(passes);
    }

    // Every verse the highlight is reported to move to is heard or about to be: the player
    // stands at an item of it when the report is made (it follows the player), or it comes to
    // one at its next report of an item (the highlight was placed where the player is sent),
    // before the highlight moves on.
    void highlightMoved()
    {
        const ReaderState &state = _rig.state;
        if (_awaitedFile && _highlightFailure.isEmpty())
            _highlightFailure =
                QStringLiteral("verse %1 was reported highlighted, and left before the player came to it")
                    .arg(_awaitedVerse);
        _awaitedFile.reset();
        const int entry = state.locationIndex;
        if (entry < 0 || entry >= state.entryCount() || entry >= state.verses.size())
            return;
        const QString file = audioFileName(state.chapters.at(entry), state.verses.at(entry));
        // The verse reported last, again after no verse (its highlight drawn anew), was checked
        // when it was first reported.
        if (std::exchange(_lastFile, file) == file || playerStandsAt(file))
            return;
        _awaitedFile = file;
        _awaitedVerse = QStringLiteral("%1:%2").arg(state.chapters.at(entry)).arg(state.verses.at(entry));
    }

    // Whether the player's current item is a verse of this audio file name.
    bool playerStandsAt(const QString &file) const
    {
        const std::optional<int> item = _rig.player.currentIndex();
        return item && *item < _rig.playlist.length() && _rig.playlist.items().at(*item).url.fileName() == file;
    }

    // What the reading menu does.
    QString chooseReading(const QString &id)
    {
        Setting &setting = _rig.setting;
        setting.reading = id;
        setting.readingPending = true;
        _rig.state.locationIndex = -1;
        _rig.recitation.endForReadingChange();
        if (_rig.player.playing()) {
            runDetached(_rig.player.stop(), QStringLiteral("stop"));
            runDetached(_rig.player.seekToCurrentStart(), QStringLiteral("seek"));
        }
        _intent = Intent::any;
        _hiding.readingChanged();
        _rig.pageChanges.rebuilt();
        return QStringLiteral("reading %1").arg(id);
    }

    QString brokenInvariant() const
    {
        const ReaderState &state = _rig.state;
        if (!_highlightFailure.isEmpty())
            return _highlightFailure;
        for (const QString &error : _rig.unhandledErrors)
            if (!error.contains(kFailureCause))
                return QStringLiteral("unhandled error: ") + error;
        QList<RecitationRig::Entry> entries = pageEntries(_rig.setting.page);
        QList<RecitationRig::Entry> loaded;
        for (int entry = 0; entry < state.entryCount() && entry < state.verses.size(); ++entry)
            loaded.append({state.chapters.at(entry), state.verses.at(entry)});
        if (loaded != entries)
            return QStringLiteral("the entries are not those of page %1").arg(_rig.setting.page);
        // On the page of a range's last verse, the playlist ends with that verse.
        const StudyPlan &plan = _rig.plan;
        if (plan.range()) {
            const RecitationRig::Entry last {plan.range()->last.chapter, plan.range()->last.verse};
            if (const qsizetype at = entries.indexOf(last); at >= 0)
                entries.resize(at + 1);
        }
        if (plan.pass() != 0 && (!plan.range() || (plan.passes() != 0 && plan.pass() > plan.passes())))
            return QStringLiteral("pass %1 of %2 passes (range %3)")
                .arg(plan.pass())
                .arg(plan.passes())
                .arg(plan.range() ? "set" : "not set");
        const ItemPause pause = itemPause(plan.pause());
        for (const PlaylistItem &item : _rig.fake->queueItems())
            if (!(item.pause == pause))
                return QStringLiteral("an item of the engine's queue has another pause than the plan's");

        const int count = state.repetitionCount;
        QStringList expected;
        for (const auto &[chapter, verse] : entries)
            for (int copy = 0; copy < count; ++copy)
                expected << _rig.address(chapter, verse);
        if (state.playlistAddresses != expected)
            return QStringLiteral("playlistAddresses is not the page's entries x %1: %2 items")
                .arg(count)
                .arg(state.playlistAddresses.size());
        if (_rig.queue() != expected)
            return QStringLiteral("the engine's queue is not the page's entries x %1: %2 items")
                .arg(count)
                .arg(_rig.queue().size());
        if (state.editingPlaylist)
            return QStringLiteral("editingPlaylist is still true");

        const bool playing = _rig.player.playing();
        if (state.isPlaying != playing)
            return QStringLiteral("isPlaying is %1 but the player's flag is %2")
                .arg(state.isPlaying.value())
                .arg(playing);
        if (playing || state.locationIndex != -1) {
            const std::optional<int> item = _rig.player.currentIndex();
            if (!item || state.locationIndex != *item / count)
                return QStringLiteral("the highlight is entry %1 while the player is on item %2 at count %3 (%4)")
                    .arg(state.locationIndex)
                    .arg(item.value_or(-1))
                    .arg(count)
                    .arg(playing ? "playing" : "not playing");
        }
        if (_intent == Intent::playing && !playing)
            return QStringLiteral("the recitation stopped by itself");
        if (_rig.player.speed() != _speedAsked || _rig.fake->speed() != _speedAsked)
            return QStringLiteral("the speed is %1 (the engine's %2) where %3 was asked last")
                .arg(_rig.player.speed())
                .arg(_rig.fake->speed())
                .arg(_speedAsked);
        return _hiding.brokenPromise();
    }

    std::mt19937_64 _random;
    RecitationRig _rig;
    HidingCheck _hiding {_rig, writtenPages()};
    Intent _intent = Intent::any;
    double _speedAsked = 1.0;
    // The audio file of the verse last reported highlighted.
    QString _lastFile;
    // That file and its verse ("CHAPTER:VERSE") until the player stands at it.
    std::optional<QString> _awaitedFile;
    QString _awaitedVerse;
    // The first verse highlighted that the player never came to.
    QString _highlightFailure;
    QStringList _log;
    QObject _listening;
};

} // namespace

ScenarioResult runRecitationScenario(std::uint64_t seed, int actionCount)
{
    Scenario scenario(seed);
    return scenario.run(seed, actionCount);
}

} // namespace lumara
