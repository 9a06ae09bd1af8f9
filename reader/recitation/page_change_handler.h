#pragma once

#include "reader/platform/lifetime.h"
#include "reader/recitation/verse_location_loader.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <cstdint>

namespace lumara {

class PlayerEvents;
class QuranPageView;
struct RecitationContext;

// What follows the pager's reports: its page changes, its settled sizes and its rebuilds. Saves
// the page, loads the page's verse locations (in "hafs") with the restart that fits, with a
// chapter chosen from the chapter menu for the re-alignment to stand at, and re-aligns
// recitation with each load that is still the newest when its file is in.
class PageChangeHandler : public QObject {
    Q_OBJECT
public:
    PageChangeHandler(const RecitationContext &context, VerseLocationLoader &loader, PlayerEvents &events);

    // Connects the pager's pageChanged, sizeSettled and rebuilt to pageChanged, resized and
    // rebuilt.
    void follow(QuranPageView &view);

    // Loads end after their parse until this is called; from then on each one re-aligns
    // recitation. In "hafs" loads the current page with PlayerRestart::carryRecitationOver.
    QCoro::Task<> start();

    // The pager reports page index `page`: the work of pageChangedAndAligned, started without
    // waiting; its failures go to the unhandled-error reporter.
    void pageChanged(int page);

    // page := `page` and its saving started; a chapter waiting in pendingChapterRow is taken
    // (pendingChapterRow := -1), since it applies to this page change only. Then in "hafs" the
    // page's load: with PlayerRestart::carryRecitationOver, or with rebuildOnly and the chapter
    // when one was waiting, for the re-alignment to stand at the chapter's first entry.
    // Completes when the load (and its re-alignment) has; a load overtaken by a later one ends
    // with Superseded.
    QCoro::Task<> pageChangedAndAligned(std::int64_t page);

    // The pager's size changed: in "hafs", reloads the current page with
    // PlayerRestart::keepPlaylistRestartVerse.
    void resized();

    // The pager was rebuilt: a pending reading change back to "hafs" reloads the current page
    // with PlayerRestart::rebuildAtFirstVerse and is no longer pending. In another reading the
    // change stays pending.
    void rebuilt();

    // Loads the file at path (see VerseLocationLoader::readFile), then, once recitation has
    // started, re-aligns it with the load (PlayerEvents::realign). Completes when both have.
    QCoro::Task<> load(QString path, PlayerRestart restart, std::int64_t chapterRow = -1);

    // Saves the page index under "page" in the preferences and waits for the write. A failure
    // is reported once, not again on every page turn that meets it (PreferencesStore::saveInt).
    static QCoro::Task<> savePage(std::int64_t page);

private:
    const RecitationContext &_context;
    VerseLocationLoader &_loader;
    PlayerEvents &_events;
    bool _started = false;
    Lifetime _lifetime;
};

} // namespace lumara
