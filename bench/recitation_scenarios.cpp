// Random sequences of reader actions against recitation on the fake engine (see
// tests/recitation/recitation_scenario.h), many more than the test runs, from a random first
// seed unless one is given:
//   recitation_scenarios [--seed=N] [--sequences=N] [--actions=N] [--verbose]
// Prints every sequence that broke an invariant with its seed (--seed=SEED --sequences=1
// --verbose replays it and lists its actions), then the figures of the run. Exits 1 when any
// sequence failed.
#include "bench_start.h"
#include "recitation_scenario.h"
#include "support/temporary_home.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <random>

int main(int argc, char **argv)
{
    lumara::bench::runWithOwnTemporaryFolder();
    const lumara::testing::TemporaryHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("the first seed (default: a random one)"), QStringLiteral("N"));
    const QCommandLineOption sequencesOption(QStringLiteral("sequences"), QStringLiteral("how many sequences to run"),
                                             QStringLiteral("N"), QStringLiteral("20000"));
    const QCommandLineOption actionsOption(QStringLiteral("actions"), QStringLiteral("actions in a sequence"),
                                           QStringLiteral("N"), QStringLiteral("12"));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"), QStringLiteral("list every sequence's actions"));
    parser.addOptions({seedOption, sequencesOption, actionsOption, verboseOption});
    if (const std::optional<int> end =
            lumara::bench::parseCommandLine(parser, argc, argv, lumara::bench::BenchmarkOptions::none))
        return *end;
    bool seedOk = true, sequencesOk = false, actionsOk = false;
    const std::uint64_t firstSeed =
        parser.isSet(seedOption) ? parser.value(seedOption).toULongLong(&seedOk) : std::random_device {}();
    const std::uint64_t sequences = parser.value(sequencesOption).toULongLong(&sequencesOk);
    const int actions = parser.value(actionsOption).toInt(&actionsOk);
    if (!seedOk || !sequencesOk || !actionsOk || actions < 1) {
        std::fprintf(stderr, "recitation_scenarios: --seed, --sequences and --actions want whole numbers\n");
        return 2;
    }
    const bool verbose = parser.isSet(verboseOption);

    QElapsedTimer clock;
    clock.start();
    std::uint64_t failed = 0;
    for (std::uint64_t sequence = 0; sequence < sequences; ++sequence) {
        const lumara::ScenarioResult result = lumara::runRecitationScenario(firstSeed + sequence, actions);
        if (verbose)
            std::printf("seed %llu: %s\n", (unsigned long long)result.seed, qPrintable(result.actions.join(", ")));
        if (!result.failure.isEmpty()) {
            ++failed;
            std::printf("FAILED seed %llu: %s\n", (unsigned long long)result.seed, qPrintable(result.failure));
        }
    }
    const double seconds = clock.elapsed() / 1000.0;
    std::printf("first seed %llu: %llu sequences of %d actions (%llu actions) in %.1f s, %.0f actions/s; %llu failed\n",
                (unsigned long long)firstSeed, (unsigned long long)sequences, actions,
                (unsigned long long)(sequences * actions), seconds, sequences * actions / seconds,
                (unsigned long long)failed);
    return failed == 0 ? 0 : 1;
}
