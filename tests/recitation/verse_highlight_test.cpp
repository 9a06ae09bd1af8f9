#include "reader/recitation/verse_highlight.h"
#include "reader/state/reader_state.h"

#include <gtest/gtest.h>
#include <vector>

using namespace lumara;

namespace {

// What the highlight overlay and the verse follower see: each value locationIndex takes, in
// the order its changed signal reports it.
struct SeenHighlight : ::testing::Test {
    void SetUp() override
    {
        QObject::connect(&state, &ReaderState::locationIndexChanged, [this] { seen.push_back(state.locationIndex); });
    }

    ReaderState state;
    VerseHighlight highlight {state};
    std::vector<int> seen;
};

TEST_F(SeenHighlight, RedrawOverNewRegionsPassesThroughNoneOnlyWhenAVerseIsHighlighted)
{
    highlight.redrawOverNewRegions();
    EXPECT_TRUE(seen.empty()); // nothing highlighted: nothing to draw again

    highlight.showEntry(3);
    seen.clear();
    highlight.redrawOverNewRegions();
    EXPECT_EQ(seen, std::vector<int>({-1, 3}));
}

TEST_F(SeenHighlight, FollowsThePlayersItemToItsEntry)
{
    struct Case {
        int item, itemsPerEntry, entry;
    };
    for (const Case c : {Case {0, 1, 0}, Case {4, 1, 4}, Case {5, 3, 1}, Case {6, 3, 2}, Case {20, 7, 2}}) {
        highlight.followItem(c.item, c.itemsPerEntry);
        EXPECT_EQ(state.locationIndex.value(), c.entry) << "item " << c.item << " of " << c.itemsPerEntry;
    }
}

} // namespace
