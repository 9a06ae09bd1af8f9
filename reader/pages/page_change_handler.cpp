/*
 * Turns three pager events into updates of the shared Setting and detached loads of the current
 * page's verse locations. Each event picks its own PlayerRestart, and loads start in "hafs" alone.
 * Both references must outlive the handler and the tasks it starts.
 */
#include "reader/pages/page_change_handler.h"

#include "reader/pages/verse_location_loader.h"
#include "reader/platform/detached.h"
#include "reader/platform/preferences_store.h"
#include "reader/state/setting.h"

#include <utility>

namespace lumara {

PageChangeHandler::PageChangeHandler(Setting &setting, VerseLocationLoader &loader) : _setting(setting), _loader(loader)
{
}

void PageChangeHandler::pageChanged(std::int64_t page)
{
    // A QCoro task runs at once up to its first suspension, so page and pendingChapterRow are
    // already updated when this returns.
    runDetached(pageChangedAndAligned(page), QStringLiteral("page change to page index %1").arg(page));
}

QCoro::Task<> PageChangeHandler::pageChangedAndAligned(std::int64_t page)
{
    _setting.page = page;
    runDetached(setPage(page), QStringLiteral("saving page index %1").arg(page));
    // A chapter chosen from the menu applies to this page change alone, in whatever reading.
    const std::int64_t chapter = std::exchange(_setting.pendingChapterRow, -1);
    // Checked after the exchange, so a page change in another reading uses up the waiting chapter
    // too.
    if (!_setting.isHafs())
        co_return;
    const PlayerRestart restart = chapter == -1 ? PlayerRestart::carryRecitationOver : PlayerRestart::rebuildOnly;
    co_await _loader.readFile(VerseLocationLoader::pathForPage(page), restart, chapter);
}

void PageChangeHandler::resized()
{
    if (_setting.isHafs())
        runDetached(
            _loader.readFile(VerseLocationLoader::pathForPage(_setting.page), PlayerRestart::keepPlaylistRestartVerse),
            QStringLiteral("reload after a resize"));
}

void PageChangeHandler::rebuilt()
{
    if (!_setting.readingPending || !_setting.isHafs())
        return;
    runDetached(_loader.readFile(VerseLocationLoader::pathForPage(_setting.page), PlayerRestart::rebuildAtFirstVerse),
                QStringLiteral("reload after a reading change"));
    // Cleared once the load is started, not when it ends, so the next rebuild does not start it
    // again.
    _setting.readingPending = false;
}

QCoro::Task<> PageChangeHandler::setPage(std::int64_t page)
{
    co_await PreferencesStore::saveInt(QStringLiteral("page"), page);
}

} // namespace lumara
