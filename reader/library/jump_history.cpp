/*
 * Keeps a trail of visited places and a position in it, as a web browser does: a jump cuts off
 * what lay ahead, back and forward move along the trail, and each change is saved if there is a
 * database.
 */
#include "reader/library/jump_history.h"

#include <algorithm>

namespace lumara {

JumpHistory::JumpHistory(LibraryDatabase *database) : _database(database)
{
    if (_database) {
        _places = _database->history();
        // An empty list gives a negative position, which means no history.
        _position = std::min(_database->historyPosition(), int(_places.size()) - 1);
    }
}

void JumpHistory::jumped(const HistoryPlace &from, const HistoryPlace &to)
{
    if (from == to)
        return;
    if (_position < 0) {
        _places = {from};
        _position = 0;
    }
    _places[_position] = from;
    // With A, B, C at position 1, a jump from B to D leaves A, B, D at position 2.
    _places.resize(_position + 1);
    _places.append(to);
    const int excess = int(_places.size()) - LibraryDatabase::kHistoryLength;
    if (excess > 0)
        _places.remove(0, excess);
    _position = int(_places.size()) - 1;
    save();
}

std::optional<HistoryPlace> JumpHistory::back(const HistoryPlace &current)
{
    return step(current, -1);
}

std::optional<HistoryPlace> JumpHistory::forward(const HistoryPlace &current)
{
    return step(current, 1);
}

std::optional<HistoryPlace> JumpHistory::step(const HistoryPlace &current, int by)
{
    const int to = _position + by;
    if (_position < 0 || to < 0 || to >= _places.size())
        return std::nullopt;
    // Stored before moving, so that the opposite step returns to this place.
    _places[_position] = current;
    _position = to;
    save();
    return _places[_position];
}

void JumpHistory::save()
{
    if (_database)
        _database->saveHistory(_places, _position);
}

} // namespace lumara
