// The verse-location parser against random and mutated files: it must never crash, refuse
// only with the reader's own errors, and hand over only entries that are in range (chapter
// 1..114, verse 0..286, at most kMaxEntriesPerPage of them, each rectangle kept and on the
// page). Reports the parse throughput in files and bytes per second.
//
// Deterministic: --seed=N chooses the files (the seed is printed first; without the option a
// fixed one is used), and a failure names the seed and the case to rerun. Exits 1 on a failure.
#include "bench_start.h"
#include "reader/pages/verse_location_parser.h"
#include "reader/platform/reader_error.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

constexpr double kWindowWidth = 1080;
constexpr std::uint64_t kDefaultSeed = 20240601;
constexpr int kCases = 200000;

std::uint64_t seed = kDefaultSeed;
bool failed = false;

const QString kSeparator(QChar(0x00F6)); // "ö"

// Texts that sit at the edges of what the parser must take or refuse.
const QStringList kTokens = {"0",   "1",    "114",        "115",   "286",    "287",        "999999", "-5",
                             "-",   ",",    "ö",          "\n",    "\r",     "\r\n",       " ",      "",
                             "1e5", "1e99", "1e100",      "1e300", "1e999",  "nan",        "inf",    "+3",
                             ".5",  "5.",   "2147483648", "0.0",   "1620.1", "0.00000001", "x",      "\u0663"};

// A plausible page: a few entries with one to three rectangles on a 1000 x 1620 page.
QString page(std::mt19937_64 &random)
{
    std::uniform_int_distribution<int> entries(1, 30), chapter(1, 114), verse(0, 286), rectangles(1, 3);
    std::uniform_real_distribution<double> unit(0, 1);
    QString text;
    for (int entry = entries(random); entry > 0; --entry) {
        text +=
            QString::number(verse(random)) + kSeparator + QString::number(chapter(random)) + kSeparator + "1000,1620";
        for (int r = rectangles(random); r > 0; --r) {
            const double x = unit(random) * 900, y = unit(random) * 1500;
            text += QStringLiteral("-%1,%2,%3,%4").arg(x).arg(y).arg(unit(random) * (1000 - x)).arg(unit(random) * 100);
        }
        text += '\n';
    }
    return text;
}

// One to eight edits: tokens put in or over the text, pieces cut out, lines repeated, noise.
QString mutated(QString text, std::mt19937_64 &random)
{
    std::uniform_int_distribution<int> edits(1, 8), kind(0, 5), token(0, int(kTokens.size()) - 1);
    for (int edit = edits(random); edit > 0; --edit) {
        const qsizetype at = text.isEmpty() ? 0 : qsizetype(random() % quint64(text.size()));
        const qsizetype length = std::min<qsizetype>(text.size() - at, qsizetype(random() % 8));
        switch (kind(random)) {
            case 0:
                text.insert(at, kTokens[token(random)]);
                break;
            case 1:
                text.replace(at, length, kTokens[token(random)]);
                break;
            case 2:
                text.remove(at, length);
                break;
            case 3: { // a line repeated, sometimes past what a page holds
                const qsizetype start = text.lastIndexOf('\n', at) + 1;
                const qsizetype end = text.indexOf('\n', at);
                const QString line = text.mid(start, end < 0 ? -1 : end - start + 1);
                text.insert(start, line.repeated(int(random() % 2 ? 1 : random() % 300)));
                break;
            }
            case 4:
                text.insert(at, QChar(char16_t(random() % 0x700)));
                break;
            default: // a number in the text swapped for an edge value
                text.replace(at, length, QString::number(double(random()) / double(random() % 1000 + 1), 'g', 17));
                break;
        }
    }
    return text;
}

QString makeCase(std::uint64_t index)
{
    std::mt19937_64 random(seed ^ (index * 0x9E3779B97F4A7C15ULL));
    const QString text = page(random);
    return random() % 10 == 0 ? text : mutated(text, random);
}

// The lines as the format defines them: LF, CR or CRLF; no line after a final terminator.
QStringList linesOf(const QString &text)
{
    static const QRegularExpression terminator(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(terminator);
    if (!text.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// What is wrong with an accepted entry, or nothing.
QString faultOf(const lumara::VerseLocationEntry &entry, const QString &line)
{
    if (entry.chapter < lumara::kFirstChapter || entry.chapter > lumara::kLastChapter)
        return QStringLiteral("chapter %1 accepted").arg(entry.chapter);
    if (entry.verse < 0 || entry.verse > lumara::kLastVerseNumber)
        return QStringLiteral("verse %1 accepted").arg(entry.verse);
    const QString rectangles = line.section(kSeparator, 2, 2);
    const int expected = rectangles.isEmpty() ? 0 : int(rectangles.count('-'));
    // QPainterPath::addRect adds five elements, or none for coordinates it cannot use.
    const QPainterPath &path = entry.region.path();
    const int kept = path.isEmpty() ? 0 : path.elementCount() / 5;
    if (kept != expected)
        return QStringLiteral("%1 of %2 rectangles kept").arg(kept).arg(expected);
    const QRectF box = entry.region.boundingRect();
    const double slack = 1 + lumara::kPageEdgeTolerance + 1e-9; // and the rounding of the scaling
    const double lowest = kWindowWidth * lumara::kMaxPageAspect * slack;
    if (expected > 0
        && !(box.left() >= 0 && box.top() >= 0 && box.right() <= kWindowWidth * slack && box.bottom() <= lowest))
        return QStringLiteral("region (%1, %2)-(%3, %4) off the page")
            .arg(box.left())
            .arg(box.top())
            .arg(box.right())
            .arg(box.bottom());
    return {};
}

void fail(std::uint64_t index, const QString &text, const QString &fault)
{
    failed = true;
    std::fprintf(stderr, "seed %llu case %llu: %s\n--- input ---\n%s\n--- end ---\n", (unsigned long long)seed,
                 (unsigned long long)index, qPrintable(fault), qPrintable(text));
}

void fuzzVerseLocations(benchmark::State &run)
{
    std::uint64_t index = 0, bytes = 0, accepted = 0, refused = 0;
    for (auto _ : run) {
        const QString text = makeCase(index);
        QList<lumara::VerseLocationEntry> entries;
        QString fault;
        const auto start = std::chrono::steady_clock::now();
        try {
            entries = lumara::parseVerseLocations(text, kWindowWidth, QStringLiteral("db/fuzz"));
        } catch (const lumara::ReaderError &) {
            ++refused;
        } catch (const std::exception &error) {
            fault = QStringLiteral("not a reader error: %1").arg(QString::fromUtf8(error.what()));
        }
        run.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());

        if (entries.size() > lumara::kMaxEntriesPerPage)
            fault = QStringLiteral("%1 entries accepted").arg(entries.size());
        const QStringList lines = entries.isEmpty() ? QStringList() : linesOf(text);
        for (qsizetype k = 0; fault.isEmpty() && k < entries.size(); ++k)
            fault = faultOf(entries[k], lines.value(k));
        if (!entries.isEmpty())
            ++accepted;
        if (!fault.isEmpty()) {
            fail(index, text, fault);
            run.SkipWithError("the parser accepted or threw what it must not (see above)");
            break;
        }
        bytes += std::uint64_t(text.toUtf8().size());
        ++index;
    }
    run.SetItemsProcessed(std::int64_t(index));
    run.SetBytesProcessed(std::int64_t(bytes));
    run.counters["accepted"] = double(accepted);
    run.counters["refused"] = double(refused);
}
BENCHMARK(fuzzVerseLocations)->UseManualTime()->Iterations(kCases)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    lumara::bench::runWithOwnTemporaryFolder();
    {
        // --seed=N is ours; --benchmark_* go to the benchmark library.
        QCoreApplication app(argc, argv);
        QCommandLineParser parser;
        const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("the first seed of the files"),
                                            QStringLiteral("N"), QString::number(kDefaultSeed));
        parser.addOption(seedOption);
        if (const std::optional<int> end =
                lumara::bench::parseCommandLine(parser, argc, argv, lumara::bench::BenchmarkOptions::passedOn))
            return *end;
        bool seedOk = false;
        seed = parser.value(seedOption).toULongLong(&seedOk);
        if (!seedOk) {
            std::fprintf(stderr, "%s: --seed wants a whole number\n", argv[0]);
            return 2;
        }
    }
    std::printf("verse-location fuzzing: seed %llu, %d cases\n", (unsigned long long)seed, kCases);
    std::fflush(stdout);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
