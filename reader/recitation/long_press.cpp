#include "reader/recitation/long_press.h"

#include "reader/platform/detached.h"
#include "reader/recitation/recitation.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

namespace lumara {

QCoro::Task<> handleLongPress(Setting &setting, ReaderState &state, Recitation &recitation, QPointF position)
{
    if (!setting.isHafs())
        co_return;
    // All regions are tested in one piece, before any wait; the lower entry wins an overlap.
    for (int entry = 0; entry < state.locations.size(); ++entry) {
        if (state.locations.at(entry).contains(position)) {
            co_await recitation.updateLocationAndSeek(entry);
            runDetached(recitation.play(), QStringLiteral("play"));
            co_return;
        }
    }
}

} // namespace lumara
