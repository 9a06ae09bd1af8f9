/*
 * Turns the pager's reports into page loads and, once start() has run, into re-alignments of
 * recitation. Page changes, resizes and rebuilds all end in load(), differing in the PlayerRestart
 * they pass. The page and the requests still pending live in the shared Setting, which is updated
 * before a page change starts its load. Loads can overlap, and one that is overtaken ends with
 * Superseded.
 */
#include "reader/recitation/page_change_handler.h"

#include "reader/pages/quran_page_view.h"
#include "reader/platform/detached.h"
#include "reader/platform/preference_keys.h"
#include "reader/platform/preferences_store.h"
#include "reader/platform/superseded.h"
#include "reader/recitation/player_events.h"
#include "reader/recitation/recitation_context.h"
#include "reader/state/setting.h"

#include <utility>

namespace lumara {

PageChangeHandler::PageChangeHandler(const RecitationContext &context, VerseLocationLoader &loader,
                                     PlayerEvents &events)
    : _context(context), _loader(loader), _events(events)
{
}

void PageChangeHandler::follow(QuranPageView &view)
{
    connect(&view, &QuranPageView::pageChanged, this, &PageChangeHandler::pageChanged);
    connect(&view, &QuranPageView::sizeSettled, this, &PageChangeHandler::resized);
    connect(&view, &QuranPageView::rebuilt, this, &PageChangeHandler::rebuilt);
}

QCoro::Task<> PageChangeHandler::start()
{
    // Set before the load, which reads the flag only after its file is in: this load re-aligns
    // recitation, and so does an earlier one still waiting for its file.
    _started = true;
    if (_context.setting.isHafs())
        co_await load(VerseLocationLoader::pathForPage(_context.setting.page), PlayerRestart::carryRecitationOver);
}

void PageChangeHandler::pageChanged(int page)
{
    runDetached(pageChangedAndAligned(page), QStringLiteral("page change to page index %1").arg(page));
}

QCoro::Task<> PageChangeHandler::pageChangedAndAligned(std::int64_t page)
{
    Setting &setting = _context.setting;
    setting.page = page;
    // Detached, so that neither the load nor the page turn waits for the disk, and ahead of the
    // reading check, so that the page is saved in every reading.
    runDetached(savePage(page), QStringLiteral("saving page index %1").arg(page));
    // A chapter chosen from the menu applies to this page change alone, in whatever reading.
    const std::int64_t chapter = std::exchange(setting.pendingChapterRow, -1);
    if (!setting.isHafs())
        co_return;
    // With a chapter set, PlayerEvents::realign goes by the chapter and does not look at the
    // restart.
    const PlayerRestart restart = chapter == -1 ? PlayerRestart::carryRecitationOver : PlayerRestart::rebuildOnly;
    co_await load(VerseLocationLoader::pathForPage(page), restart, chapter);
}

void PageChangeHandler::resized()
{
    const Setting &setting = _context.setting;
    if (setting.isHafs())
        runDetached(load(VerseLocationLoader::pathForPage(setting.page), PlayerRestart::keepPlaylistRestartVerse),
                    QStringLiteral("reload after a resize"));
}

void PageChangeHandler::rebuilt()
{
    Setting &setting = _context.setting;
    if (!setting.readingPending || !setting.isHafs())
        return;
    runDetached(load(VerseLocationLoader::pathForPage(setting.page), PlayerRestart::rebuildAtFirstVerse),
                QStringLiteral("reload after a reading change"));
    setting.readingPending = false;
}

QCoro::Task<> PageChangeHandler::load(QString path, PlayerRestart restart, std::int64_t chapterRow)
{
    // The handler may go while the load waits (the reader closing): nothing of it is touched then.
    const Lifetime::Watch alive = _lifetime.watch();
    const PageLoad load = co_await _loader.readFile(std::move(path), restart, chapterRow);
    alive.ensureAlive();
    try {
        // Before start() a load skips the re-alignment but is still reported as finished below.
        if (_started)
            co_await _events.realign(load);
    } catch (const Superseded &) {
        // Caught ahead of the catch-all, which would report the overtaken load as finished.
        throw; // the load that overtook this one carries its requests
    } catch (...) {
        // A failed re-alignment still finishes the load, but the loader is reached through a
        // member, so only while the handler exists.
        if (alive.alive())
            _loader.finished(load);
        throw;
    }
    // The re-alignment may have waited too, so the earlier check no longer holds.
    alive.ensureAlive();
    _loader.finished(load);
}

QCoro::Task<> PageChangeHandler::savePage(std::int64_t page)
{
    // Static and free of members, so a save under way can outlast the handler.
    co_await PreferencesStore::saveInt(preferences::kPage, page);
}

} // namespace lumara
