#pragma once

#include <QCoro/QCoroTask>
#include <cstdint>

namespace lumara {

class AudioPlayer;
class VerseLocationLoader;
class ReaderState;
struct Setting;

// What the pager does, apart from drawing, when its page changes, its size changes or it is
// rebuilt: saves the page, loads the page's verse locations (in "hafs") with the restart that
// fits, and aligns the player with a chapter chosen from the chapter menu.
class PageChangeHandler {
public:
    PageChangeHandler(Setting &setting, ReaderState &state, VerseLocationLoader &loader, AudioPlayer &player);

    // The pager reports page index `page`: the work of pageChangedAndAligned, started without
    // waiting; its failures go to the unhandled-error reporter.
    void pageChanged(std::int64_t page);

    // page := `page` and its saving started; then in "hafs" either the page's load with
    // PlayerRestart::yes or, when a chapter waits (suraIndex not -1), the chapter alignment:
    // load with suraChanged, stand at the first item of the chapter's first entry, play there
    // if a verse was highlighted, and suraIndex := -1. Completes when the load (and the
    // alignment) has. A failed load ends it at once, leaving suraIndex set.
    QCoro::Task<> pageChangedAndAligned(std::int64_t page);

    // The pager's size changed: in "hafs", reloads the current page with PlayerRestart::no.
    void resized();

    // The pager was rebuilt: a pending reading change back to "hafs" reloads the current page
    // with PlayerRestart::qiraatChanged and is no longer pending. In another reading the
    // change stays pending.
    void rebuilt();

    // Saves the page index under "page" in the preferences and waits for the write. A failure
    // is reported once, not again on every page turn that meets it (PreferencesStore::saveInt).
    static QCoro::Task<> setPage(std::int64_t page);

private:
    QCoro::Task<> alignChapter(std::int64_t page);

    Setting &_setting;
    ReaderState &_state;
    VerseLocationLoader &_loader;
    AudioPlayer &_player;
};

} // namespace lumara
