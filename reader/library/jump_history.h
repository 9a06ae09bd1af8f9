#pragma once

#include "reader/library/library_database.h"

#include <optional>

namespace lumara {

// Back and forward across jumps, as a browser goes across links. The current place is kept
// up to date at each jump and each step, so that paging by hand between jumps (which is no
// jump) is where a step back returns. Kept in the library database when one is given.
class JumpHistory {
public:
    explicit JumpHistory(LibraryDatabase *database = nullptr);

    // A jump from one place to another: the places ahead of the current one are dropped.
    void jumped(const HistoryPlace &from, const HistoryPlace &to);
    // The place to go back (forward) to from current, or nothing at either end.
    std::optional<HistoryPlace> back(const HistoryPlace &current);
    std::optional<HistoryPlace> forward(const HistoryPlace &current);

    const QList<HistoryPlace> &places() const { return _places; }
    int position() const { return _position; }

private:
    std::optional<HistoryPlace> step(const HistoryPlace &current, int by);
    void save();

    LibraryDatabase *_database;
    QList<HistoryPlace> _places;
    int _position = -1;
};

} // namespace lumara
