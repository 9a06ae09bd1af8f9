// The verse store with thousands of verses in its folder: what one stored verse costs, and
// what opening the store costs the thread that opens it (the UI thread, before the first
// paint). Argument: the number of verses already in the folder.
#include "bench_start.h"
#include "reader/platform/audio/verse_cache.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using lumara::VerseCache;

QUrl verseAddress(int number)
{
    return QUrl(QStringLiteral("https://example.org/reciter/%1.mp3").arg(number, 6, 10, QLatin1Char('0')));
}

// A folder holding `count` verses of 8 KB. One is stored through the cache; the others are
// copies of its file under names of the same form (written without the cache's flush to disk,
// which would make filling the folder take minutes).
void fillFolder(const QString &folder, int count)
{
    {
        VerseCache cache(folder, VerseCache::kDefaultLimitBytes * 4);
        cache.waitUntilIndexed();
        cache.store(verseAddress(0), QByteArray(8000, 'v'));
    }
    const QFileInfoList stored = QDir(folder).entryInfoList(QDir::Files);
    if (stored.size() != 1)
        qFatal("the verse store wrote %lld files for one verse", qlonglong(stored.size()));
    QFile original(stored.first().filePath());
    if (!original.open(QIODevice::ReadOnly))
        qFatal("the stored verse cannot be read");
    const QByteArray content = original.readAll();
    const QString suffix = stored.first().fileName().mid(64);
    for (int number = 1; number < count; ++number) {
        const QByteArray name =
            QCryptographicHash::hash(QByteArray::number(number), QCryptographicHash::Sha256).toHex();
        QFile copy(folder + QLatin1Char('/') + QString::fromLatin1(name) + suffix);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(content) != content.size())
            qFatal("the bench folder cannot be filled");
    }
}

void BM_StoreOneVerse(benchmark::State &state)
{
    QTemporaryDir folder;
    fillFolder(folder.path(), int(state.range(0)));
    VerseCache cache(folder.path(), VerseCache::kDefaultLimitBytes * 4);
    cache.waitUntilIndexed();
    const QByteArray verse(8000, 'n');
    int number = 1000000;
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.store(verseAddress(++number), verse));
}

BENCHMARK(BM_StoreOneVerse)->Arg(0)->Arg(20000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The constructor, as the reader runs it on start; the folder's listing goes on on a worker
// thread and is waited for outside the timing.
void BM_OpenTheStore(benchmark::State &state)
{
    QTemporaryDir folder;
    fillFolder(folder.path(), int(state.range(0)));
    for (auto _ : state) {
        std::optional<VerseCache> cache;
        cache.emplace(folder.path(), VerseCache::kDefaultLimitBytes * 4);
        state.PauseTiming();
        cache->waitUntilIndexed();
        cache.reset();
        state.ResumeTiming();
    }
}

// A lookup while the folder is still being listed (the first verse asked for soon after
// start): it may wait for the file system, never for the listing's lock.
void BM_LookUpWhileListing(benchmark::State &state)
{
    QTemporaryDir folder;
    fillFolder(folder.path(), int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<VerseCache> cache;
        cache.emplace(folder.path(), VerseCache::kDefaultLimitBytes * 4);
        state.ResumeTiming();
        benchmark::DoNotOptimize(cache->find(verseAddress(0)));
        state.PauseTiming();
        cache->waitUntilIndexed();
        cache.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_LookUpWhileListing)->Arg(0)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK(BM_OpenTheStore)->Arg(0)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    lumara::bench::runWithOwnTemporaryFolder();
    QCoreApplication app(argc, argv);
    return lumara::bench::runBenchmarks(argc, argv);
}
