#include "reader/pages/verse_location_loader.h"

#include "reader/pages/verse_location_parser.h"
#include "reader/platform/asset_reader.h"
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

QCoro::Task<> VerseLocationLoader::readFile(QString path, PlayerRestart restart)
{
    _state.sura.clear();
    _state.aya.clear();
    _state.locations.clear();
    const double width = _windowWidth();
    const std::uint64_t load = ++_latestLoad;

    const QString text = co_await _assets.readText(path);
    if (load != _latestLoad)
        co_return;

    parseVerseLocations(text, width, path, [this](VerseLocationEntry &&entry) {
        _state.aya.append(entry.aya);
        _state.sura.append(entry.sura);
        _state.locations.append(std::move(entry.region));
    });

    if (_realignment)
        co_await _realignment(restart);
}

} // namespace lumara
