// Loading a page's verse-location file from the asset cache and building its regions at a
// window width: a page of 20 entries with 40 rectangles, as on a full mushaf page.
#include "bench_start.h"
#include "reader/pages/verse_location_loader.h"
#include "reader/platform/asset_reader.h"
#include "reader/state/reader_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QByteArray pageOfTwentyEntries()
{
    QString text;
    const QString sep(QChar(0x00F6));
    for (int entry = 0; entry < 20; ++entry) {
        const double top = 120 + entry * 70.5;
        text += QString::number(entry + 1) + sep + "2" + sep + "1000,1620";
        text += QString("-%1,%2,%3,96.25").arg(80 + entry * 13.5).arg(top).arg(840.75 - entry * 13.5);
        text += QString("-80,%1,%2,96.25\n").arg(top + 96.25).arg(420.5 + entry * 7);
    }
    return text.toUtf8();
}

void loadCachedPage(benchmark::State &run)
{
    int argc = 1;
    char name[] = "bench";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    QTemporaryDir dir;
    QDir(dir.path()).mkpath("db");
    QFile file(dir.filePath("db/50"));
    file.open(QIODevice::WriteOnly);
    file.write(pageOfTwentyEntries());
    file.close();

    lumara::ReaderState state;
    lumara::AssetReader assets(dir.path());
    lumara::VerseLocationLoader loader(state, assets, [] { return 1080.0; });
    {
        auto first = loader.readFile("db/50", lumara::PlayerRestart::keepPlaylistRestartVerse);
        while (assets.cached("db/50") == nullptr || state.entryCount() != 20)
            QCoreApplication::processEvents();
    }
    for (auto _ : run) {
        auto load =
            loader.readFile("db/50", lumara::PlayerRestart::keepPlaylistRestartVerse); // completes without waiting
        benchmark::DoNotOptimize(state.locations.constData());
    }
    if (state.entryCount() != 20)
        run.SkipWithError("the page did not load");
}
BENCHMARK(loadCachedPage)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

// The command line is read with an application of its own, gone before the benchmarks run.
int main(int argc, char **argv)
{
    lumara::bench::runWithOwnTemporaryFolder();
    {
        QCoreApplication app(argc, argv);
        QCommandLineParser parser;
        if (const std::optional<int> end =
                lumara::bench::parseCommandLine(parser, argc, argv, lumara::bench::BenchmarkOptions::passedOn))
            return *end;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
