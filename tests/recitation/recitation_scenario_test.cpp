// Thousands of random sequences of reader actions against recitation on the fake engine with
// random reply delays; each sequence that breaks an invariant is reported with its seed, which
// `recitation_scenarios --seed=SEED --sequences=1 --verbose` (bench/) replays.
#include "recitation_scenario.h"

#include <gtest/gtest.h>

using namespace lumara;

namespace {

constexpr std::uint64_t kFirstSeed = 20261217;
constexpr int kSequences = 2000;
constexpr int kActionsPerSequence = 12;
constexpr int kFailuresShown = 5;

TEST(RecitationScenarioTest, RandomSequencesLeaveRecitationConsistent)
{
    int failures = 0;
    for (int sequence = 0; sequence < kSequences && failures < kFailuresShown; ++sequence) {
        const ScenarioResult result = runRecitationScenario(kFirstSeed + sequence, kActionsPerSequence);
        if (result.failure.isEmpty())
            continue;
        ++failures;
        ADD_FAILURE() << "seed " << result.seed << ": " << result.failure.toStdString()
                      << "\n  actions: " << result.actions.join(", ").toStdString();
    }
}

} // namespace
