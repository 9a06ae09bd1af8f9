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
    : _setting(setting), _state(state), _loader(loader), _player(player)
{
}

void PageChangeHandler::pageChanged(std::int64_t page)
{
    runDetached(pageChangedAndAligned(page), QStringLiteral("page change to page index %1").arg(page));
}

QCoro::Task<> PageChangeHandler::pageChangedAndAligned(std::int64_t page)
{
    _setting.page = page;
    runDetached(setPage(page), QStringLiteral("saving page index %1").arg(page));
    if (!_setting.isHafs())
        co_return;
    if (_setting.suraIndex == -1)
        co_await _loader.readFile(VerseLocationLoader::pathForPage(page), kCarryRecitationOver);
    else
        co_await alignChapter(page);
}

QCoro::Task<> PageChangeHandler::alignChapter(std::int64_t page)
{
    co_await _loader.readFile(VerseLocationLoader::pathForPage(page), kRebuildOnly);

    // The chapter, the count and the highlight are read now, after the load.
    const auto chapters = chapterTable();
    if (_setting.suraIndex < 0 || std::size_t(_setting.suraIndex) >= chapters.size())
        throw RangeError(QStringLiteral("no chapter row %1").arg(_setting.suraIndex));
    const int firstEntry = chapters[std::size_t(_setting.suraIndex)].firstEntryOffset;
    co_await _player.seek(firstEntry * _state.repetitionCount);
    if (_state.locationIndex != -1) {
        _state.locationIndex = firstEntry;
        runDetached(_player.play(), QStringLiteral("play"));
    }
    _setting.suraIndex = -1;
}

void PageChangeHandler::resized()
{
    if (_setting.isHafs())
        runDetached(_loader.readFile(VerseLocationLoader::pathForPage(_setting.page), kKeepPlaylistRestartVerse),
                    QStringLiteral("reload after a resize"));
}

void PageChangeHandler::rebuilt()
{
    if (!_setting.qiraatPending || !_setting.isHafs())
        return;
    runDetached(_loader.readFile(VerseLocationLoader::pathForPage(_setting.page), kRebuildAtFirstVerse),
                QStringLiteral("reload after a reading change"));
    _setting.qiraatPending = false;
}

QCoro::Task<> PageChangeHandler::setPage(std::int64_t page)
{
    co_await PreferencesStore::saveInt(QStringLiteral("page"), page);
}

} // namespace lumara
