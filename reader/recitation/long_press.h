#pragma once

#include <QCoro/QCoroTask>
#include <QPointF>
#include <cstdint>

namespace lumara {

class PageChangeHandler;
class Recitation;
class ReaderState;
struct Setting;

// A long press on the page image at position (relative to the image's top-left corner): in
// "hafs", the first entry of the current page whose region contains the point is highlighted,
// the player waits at its first item, and playback starts without waiting. A point in no
// region, another reading, or a page whose entries are still being read: nothing happens.
QCoro::Task<> handleLongPress(Setting &setting, ReaderState &state, Recitation &recitation, QPointF position);

// A long press on the other page of a facing-page spread, which the pager has just made
// current: in "hafs", that page's entries are loaded and aligned (as for any page change),
// then the press is handled as on the current page. In another reading nothing happens.
QCoro::Task<> handleLongPressOnPage(Setting &setting, ReaderState &state, Recitation &recitation,
                                    PageChangeHandler &pageChanges, std::int64_t pageIndex, QPointF position);

} // namespace lumara
