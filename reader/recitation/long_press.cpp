#include "reader/recitation/long_press.h"

#include "reader/platform/detached.h"
#include "reader/recitation/page_change_handler.h"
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

QCoro::Task<> handleLongPressOnPage(Setting &setting, ReaderState &state, Recitation &recitation,
                                    PageChangeHandler &pageChanges, std::int64_t pageIndex, QPointF position)
{
    if (!setting.isHafs())
        co_return;
    // The load the pager's report started may still wait for its file; this one overtakes it
    // and ends once the page's entries are in and recitation is aligned with them.
    co_await pageChanges.pageChangedAndAligned(pageIndex);
    co_await handleLongPress(setting, state, recitation, position);
}

} // namespace lumara
