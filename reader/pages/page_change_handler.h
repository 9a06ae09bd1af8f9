#pragma once

#include <QCoro/QCoroTask>
#include <cstdint>

namespace lumara {

class VerseLocationLoader;
struct Setting;

// What the pager does, apart from drawing, when its page changes, its size changes or it is
// rebuilt: saves the page, loads the page's verse locations (in "hafs") with the restart that
// fits, with a chapter chosen from the chapter menu for the re-alignment to stand at.
class PageChangeHandler {
public:
    PageChangeHandler(Setting &setting, VerseLocationLoader &loader);

    // The pager reports page index `page`: the work of pageChangedAndAligned, started without
    // waiting; its failures go to the unhandled-error reporter.
    void pageChanged(std::int64_t page);

    // page := `page` and its saving started; a chapter waiting in pendingChapterRow is taken (pendingChapterRow
    // := -1), since it applies to this page change only. Then in "hafs" the page's load: with
    // PlayerRestart::carryRecitationOver, or with rebuildOnly and the chapter when one was waiting, for the
    // re-alignment to stand at the chapter's first entry. Completes when the load (and its
    // re-alignment) has; a load overtaken by a later one ends with Superseded.
    QCoro::Task<> pageChangedAndAligned(std::int64_t page);

    // The pager's size changed: in "hafs", reloads the current page with PlayerRestart::keepPlaylistRestartVerse.
    void resized();

    // The pager was rebuilt: a pending reading change back to "hafs" reloads the current page
    // with PlayerRestart::rebuildAtFirstVerse and is no longer pending. In another reading the
    // change stays pending.
    void rebuilt();

    // Saves the page index under "page" in the preferences and waits for the write. A failure
    // is reported once, not again on every page turn that meets it (PreferencesStore::saveInt).
    static QCoro::Task<> setPage(std::int64_t page);

private:
    Setting &_setting;
    VerseLocationLoader &_loader;
};

} // namespace lumara
