#include "reader/pages/verse_location_loader.h"

#include "reader/pages/verse_location_parser.h"
#include "reader/platform/asset_reader.h"
#include "reader/state/reader_state.h"

namespace lumara {

VerseLocationLoader::VerseLocationLoader(ReaderState &state, AssetReader &assets, std::function<double()> windowWidth)
    : state_(state), assets_(assets), windowWidth_(std::move(windowWidth))
{
}

QString VerseLocationLoader::pathForPage(std::int64_t pageIndex)
{
    return QStringLiteral("db/%1").arg(pageIndex + 1);
}

QCoro::Task<> VerseLocationLoader::readFile(QString path, PlayerRestart restart)
{
    state_.sura.clear();
    state_.aya.clear();
    state_.locations.clear();
    const double width = windowWidth_();
    const std::uint64_t load = ++latestLoad_;

    const QString text = co_await assets_.readText(path);
    if (load != latestLoad_)
        co_return;

    parseVerseLocations(text, width, path, [this](VerseLocationEntry &&entry) {
        state_.aya.append(entry.aya);
        state_.sura.append(entry.sura);
        state_.locations.append(std::move(entry.region));
    });

    if (realignment_)
        co_await realignment_(restart);
}

} // namespace lumara
