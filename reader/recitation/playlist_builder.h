#pragma once

#include <QCoro/QCoroTask>
#include <QList>

namespace lumara {

struct RecitationContext;
class StudyPlan;

// The chapter and verse numbers of a page's entries, as they stood when a rebuild was asked for.
struct PageEntries {
    QList<int> chapters;
    QList<int> verses;

    bool operator==(const PageEntries &) const = default;
};

// Replaces the player's playlist with the recitation of the page's entries and rebuilds
// playlistAddresses to match: with c = repetitionCount (below 2 counts as 1), entry k owns the c
// items k*c .. k*c + c - 1, all playing the entry's audio address for the selected reciter,
// each with the plan's pause after it. With a range set, on the page of its last verse the
// entries after that verse are left out, so that the playlist ends where a pass ends.
//
// Stops the player, clears the playlist and appends the new items in one operation, waiting
// for each. Neither seeks nor plays, and leaves track and the highlight alone (the player's
// reports meanwhile move neither: see PlaylistEditor::followsShownEntries). A failed player
// operation ends the run with that failure.
QCoro::Task<> prepareList(const RecitationContext &context, const StudyPlan &plan, PageEntries entries);

} // namespace lumara
