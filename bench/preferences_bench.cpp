// Saving the page as a page turn does: the time the call holds the calling thread (the UI
// thread in the reader; the target is that it never waits for the disk) and the time until the
// value is on disk, with preferences files of 1 KB, 200 KB (near the most a store keeps) and
// 100 MB (far too large: moved aside at the opening). Also the opening of each file.
#include "bench_start.h"
#include "reader/platform/preferences_store.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A preferences file of about `bytes`: the page and the view fit, then as many other keys as
// make up the size.
bool writePreferences(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block = "[General]\npage=3\n\n[view]\nfit=width\n\n[other]\n";
    for (int i = 0; block.size() < std::min<qint64>(bytes, 1024 * 1024); ++i)
        block += "key" + QByteArray::number(i) + "=" + QByteArray(60, 'v') + "\n";
    for (qint64 written = 0; written < bytes; written += block.size()) {
        if (file.write(block) != block.size())
            return false;
        block = QByteArray("[more") + QByteArray::number(written) + "]\n" + block.mid(block.indexOf("key"));
    }
    return true;
}

void BM_PageSave(benchmark::State &state)
{
    const qint64 bytes = state.range(0);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lumara.conf"));
    if (!writePreferences(path, bytes)) {
        state.SkipWithError("cannot write the preferences file");
        return;
    }
    qputenv("LUMARA_PREFERENCES", QFile::encodeName(path));
    lumara::PreferencesStore::resetShared();
    const Clock::time_point opening = Clock::now();
    lumara::testing::waitFor(lumara::PreferencesStore::open());
    const double openMs = millisecondsSince(opening);

    std::vector<double> held, onDisk;
    std::int64_t page = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        QCoro::Task<> save = lumara::PreferencesStore::saveInt(QStringLiteral("page"), ++page % 604);
        held.push_back(millisecondsSince(start));
        state.SetIterationTime(held.back() / 1000);
        lumara::testing::waitFor(std::move(save));
        onDisk.push_back(millisecondsSince(start));
    }
    lumara::PreferencesStore::resetShared();
    state.counters["open_ms"] = openMs;
    state.counters["ui_thread_ms"] = median(held);
    state.counters["on_disk_ms"] = median(onDisk);
}
BENCHMARK(BM_PageSave)
    ->Arg(1024)
    ->Arg(200 * 1024)
    ->Arg(100 * 1024 * 1024)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    lumara::bench::runWithOwnTemporaryFolder();
    QCoreApplication app(argc, argv);
    return lumara::bench::runBenchmarks(argc, argv);
}
