#include "reader/pages/page_change_handler.h"

#include "reader/pages/verse_location_loader.h"
#include "reader/platform/audio/audio_player.h"
#include "reader/platform/detached.h"
#include "reader/platform/preferences_store.h"
#include "reader/platform/reader_error.h"
#include "reader/state/mushaf_tables.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

namespace lumara {

PageChangeHandler::PageChangeHandler(Setting &setting, ReaderState &state, VerseLocationLoader &loader,
                                     AudioPlayer &player)
    : setting_(setting), state_(state), loader_(loader), player_(player)
{
}

void PageChangeHandler::pageChanged(std::int64_t page)
{
    runDetached(pageChangedAndAligned(page), QStringLiteral("page change to page index %1").arg(page));
}

QCoro::Task<> PageChangeHandler::pageChangedAndAligned(std::int64_t page)
{
    setting_.page = page;
    runDetached(setPage(page), QStringLiteral("saving page index %1").arg(page));
    if (!setting_.isHafs())
        co_return;
    if (setting_.suraIndex == -1)
        co_await loader_.readFile(VerseLocationLoader::pathForPage(page), PlayerRestart::yes);
    else
        co_await alignChapter(page);
}

QCoro::Task<> PageChangeHandler::alignChapter(std::int64_t page)
{
    co_await loader_.readFile(VerseLocationLoader::pathForPage(page), PlayerRestart::suraChanged);

    // The chapter, the count and the highlight are read now, after the load.
    const auto chapters = chapterTable();
    if (setting_.suraIndex < 0 || std::size_t(setting_.suraIndex) >= chapters.size())
        throw RangeError(QStringLiteral("no chapter row %1").arg(setting_.suraIndex));
    const int firstEntry = chapters[std::size_t(setting_.suraIndex)].firstEntryOffset;
    co_await player_.seek(firstEntry * state_.repetitionCount);
    if (state_.locationIndex != -1) {
        state_.locationIndex = firstEntry;
        runDetached(player_.play(), QStringLiteral("play"));
    }
    setting_.suraIndex = -1;
}

void PageChangeHandler::resized()
{
    if (setting_.isHafs())
        runDetached(loader_.readFile(VerseLocationLoader::pathForPage(setting_.page), PlayerRestart::no),
                    QStringLiteral("reload after a resize"));
}

void PageChangeHandler::rebuilt()
{
    if (!setting_.qiraatPending || !setting_.isHafs())
        return;
    runDetached(loader_.readFile(VerseLocationLoader::pathForPage(setting_.page), PlayerRestart::qiraatChanged),
                QStringLiteral("reload after a reading change"));
    setting_.qiraatPending = false;
}

QCoro::Task<> PageChangeHandler::setPage(std::int64_t page)
{
    const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::open();
    co_await prefs->setInt(QStringLiteral("page"), page);
}

} // namespace lumara
