// Random sequences of reader actions against recitation on the fake engine (see
// tests/recitation/recitation_scenario.h), many more than the test runs, from a random first
// seed unless one is given:
//   recitation_scenarios [--seed=N] [--sequences=N] [--actions=N] [--verbose]
// Prints every sequence that broke an invariant with its seed (--seed=SEED --sequences=1
// --verbose replays it and lists its actions), then the figures of the run. Exits 1 when any
// sequence failed.
#include "recitation_scenario.h"
#include "support/temporary_home.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <random>

namespace {

std::uint64_t option(const QStringList &arguments, const QString &name, std::uint64_t fallback)
{
    for (const QString &argument : arguments)
        if (argument.startsWith(name + '='))
            return argument.mid(name.size() + 1).toULongLong();
    return fallback;
}

} // namespace

int main(int argc, char **argv)
{
    const lumara::testing::TemporaryHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const std::uint64_t firstSeed = option(arguments, "--seed", std::random_device {}());
    const std::uint64_t sequences = option(arguments, "--sequences", 20000);
    const int actions = int(option(arguments, "--actions", 12));
    const bool verbose = arguments.contains("--verbose");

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
