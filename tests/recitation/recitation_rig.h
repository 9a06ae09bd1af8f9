#pragma once

#include "fake_audio_backend.h"
#include "slow_audio_backend.h"
#include "wait_for.h"
#include "fake_pager.h"
#include "support/temporary_preferences.h"

#include "reader/platform/asset_reader.h"
#include "reader/platform/audio/audio_player.h"
#include "reader/platform/audio/concatenating_playlist.h"
#include "reader/recitation/recitation.h"
#include "reader/recitation/reciter_catalogue.h"
#include "reader/recitation/study_plan.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <QStringList>
#include <QTemporaryDir>
#include <utility>

namespace lumara {

// One reader's worth of recitation on the fake sound engine: verse-location files in a
// temporary assets folder, preferences in a temporary file, the player, its playlist, a fake
// pager whose page changes go to the recitation's page-change handler, and Recitation over all
// of it.
class RecitationRig {
public:
    using Entry = std::pair<int, int>; // chapter, verse

    // immediate: every engine command completes at once; slow: queue edits complete a moment
    // later (SlowAudioBackend), so that edits wait and can overlap.
    enum class Engine { immediate, slow };

    explicit RecitationRig(Engine engine = Engine::immediate,
                           QString audioBase = QStringLiteral("https://audio.test/"));
    // The slow engine whose replies take `turns` turns of the event loop each.
    explicit RecitationRig(SlowAudioBackend::Turns turns);
    ~RecitationRig();

    // Writes db/<pageIndex + 1> with these entries and reads it once, so that later loads
    // of the page complete without waiting.
    void writePage(std::int64_t pageIndex, const QList<Entry> &entries);
    // Only writes the file: the first load of the page waits for it to be read.
    void writePageFile(std::int64_t pageIndex, const QList<Entry> &entries);
    // `count` verses of one chapter, from verse `firstVerse` on.
    void writePage(std::int64_t pageIndex, int count, int chapter = 2, int firstVerse = 1);

    // Sets the page and runs init to its end.
    void start(std::int64_t pageIndex);
    // Lets queued work run: hand-overs of the edit queue, page turns, detached operations.
    void settle();
    // Lets queued work run until a few rounds in a row change nothing that can be seen (the
    // engine's commands, the player, the shared state, the page, the errors). Waits for no
    // clock: for an engine whose replies take turns of the event loop, not milliseconds.
    void settleUntilQuiet();
    // Awaits a task on an event loop, then settles.
    void await(QCoro::Task<> task);

    // Plays and lets the player stand at `item`, as when item after item has been recited.
    void playAt(int item);

    // The address the selected reciter has for an entry.
    QString address(int chapter, int verse) const;
    // The addresses of the playlist as the engine holds them.
    QStringList queue() const;
    // How many commands of this kind ("remove", "insert", "load", ...) the engine received.
    int commandCount(const QString &kind) const;

    testing::TemporaryPreferences preferences;
    QTemporaryDir dir;
    QString audioBase;
    ReaderState state;
    Setting setting;
    FakeAudioBackend *fake;
    AudioPlayer player;
    ConcatenatingPlaylist playlist;
    FakePager pager {setting};
    AssetReader assets {dir.path()};
    StudyPlan plan;
    Recitation recitation;
    PageChangeHandler &pageChanges = recitation.pageChanges();
    QStringList unhandledErrors;
    // Every verse the highlight was reported to move to, as "CHAPTER:VERSE" of the entries as
    // they stood then (what follows the highlight learns of no other).
    QStringList versesHighlighted;

private:
    RecitationRig(std::unique_ptr<FakeAudioBackend> engine, QString audioBase);

    QObject _listening;
};

} // namespace lumara
