// Search latency: each of 20 queries people type is typed one letter at a time and the whole
// reading is searched after every keystroke, as the search panel does. Reports the median and
// the worst keystroke; the target is 10 ms. Also the first search's load of the index.
#include "reader/search/verse_search.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

const char16_t *const kQueries[] = {
    u"الصلاة",
    u"الرحمن",
    u"قل هو الله احد",
    u"يايها الذين امنوا",
    u"٢:٢٥٥",
    u"الكهف",
    u"البقرة 255",
    u"ان الله غفور رحيم",
    u"الحمد لله",
    u"موسى",
    u"الجنة",
    u"يوم القيامة",
    u"الصبر",
    u"رب العالمين",
    u"اطيعوا الله والرسول",
    u"الزكاة",
    u"نوح",
    u"والسماء",
    u"لا اله الا هو",
    u"18:10",
};

QString indexPath(const char *reading)
{
    return QDir(QStringLiteral(LUMARA_BENCH_ASSETS)).filePath(lumara::SearchIndex::assetPath(reading));
}

void BM_SearchAsTyped(benchmark::State &state)
{
    const auto index = std::make_shared<const lumara::SearchIndex>(lumara::SearchIndex::load(indexPath("hafs")));
    const lumara::VerseSearch search(index);
    std::vector<double> keystrokes;
    std::size_t found = 0;
    for (auto _ : state) {
        for (const char16_t *query : kQueries) {
            const QString text = QString::fromUtf16(query);
            for (qsizetype typed = 1; typed <= text.size(); ++typed) {
                const auto started = std::chrono::steady_clock::now();
                const lumara::SearchResults results = search.search(QStringView(text).left(typed));
                keystrokes.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
                found += results.hits.size();
                benchmark::DoNotOptimize(results);
            }
        }
    }
    std::sort(keystrokes.begin(), keystrokes.end());
    state.counters["keystrokes"] = double(keystrokes.size());
    state.counters["median_ms"] = keystrokes[keystrokes.size() / 2];
    state.counters["worst_ms"] = keystrokes.back();
    state.counters["hits"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SearchAsTyped)->Iterations(5)->Unit(benchmark::kMillisecond);

// The first search of a reading: reading its index file and preparing the folded text.
void BM_FirstSearchLoad(benchmark::State &state)
{
    for (auto _ : state) {
        const auto index = std::make_shared<const lumara::SearchIndex>(lumara::SearchIndex::load(indexPath("hafs")));
        const lumara::VerseSearch search(index);
        benchmark::DoNotOptimize(search.index().verses().size());
    }
}
BENCHMARK(BM_FirstSearchLoad)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
