#include "reader/pages/verse_location_loader.h"

#include "reader/pages/verse_location_parser.h"
#include "reader/platform/asset_reader.h"
#include "reader/platform/lifetime.h"
#include "reader/platform/superseded.h"
#include "reader/state/reader_state.h"

namespace lumara {

VerseLocationLoader::VerseLocationLoader(ReaderState &state, AssetReader &assets, std::function<double()> windowWidth)
    : _state(state), _assets(assets), _windowWidth(std::move(windowWidth))
{
}

QString VerseLocationLoader::pathForPage(std::int64_t pageIndex)
{
    return QStringLiteral("db/%1").arg(pageIndex + 1);
}

QCoro::Task<> VerseLocationLoader::readFile(QString path, PlayerRestart restart, std::int64_t chapterRow)
{
    _state.chapters.clear();
    _state.verses.clear();
    _state.locations.clear();
    const double width = _windowWidth();
    const std::uint64_t load = ++_latestLoad;

    if (!_pending) {
        _pending = Pending {path, restart, chapterRow};
    } else {
        _pending->restart = strongerRestart(_pending->restart, restart);
        // A chapter jump belongs to the loads of its own page.
        if (chapterRow != -1 || _pending->path != path)
            _pending->chapterRow = chapterRow;
        _pending->path = path;
    }

    // The loader may go while the load waits (the reader closing): nothing of it is touched then.
    const Lifetime::Watch alive = _lifetime.watch();
    try {
        const QString text = co_await _assets.readText(path);
        alive.ensureAlive();
        ensureCurrent(PageLoad {load});
        parseVerseLocations(text, width, path, [this](VerseLocationEntry &&entry) {
            _state.verses.append(entry.verse);
            _state.chapters.append(entry.chapter);
            _state.locations.append(std::move(entry.region));
        });
        if (_realignment)
            co_await _realignment(PageLoad {load, _pending->restart, _pending->chapterRow});
    } catch (const Superseded &) {
        throw; // the load that overtook this one carries its requests
    } catch (...) {
        if (alive.alive())
            clearPendingOf(load);
        throw;
    }
    alive.ensureAlive();
    clearPendingOf(load);
}

void VerseLocationLoader::ensureCurrent(const PageLoad &load) const
{
    if (load.id != _latestLoad)
        throw Superseded {};
}

void VerseLocationLoader::clearPendingOf(std::uint64_t load)
{
    // A later load has taken the pending requests over and still needs them.
    if (load == _latestLoad)
        _pending.reset();
}

} // namespace lumara
