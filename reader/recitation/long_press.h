#pragma once

#include <QCoro/QCoroTask>
#include <QPointF>

namespace lumara {

class Recitation;
class ReaderState;
struct Setting;

// A long press on the page image at position (relative to the image's top-left corner): in
// "hafs", the first entry of the current page whose region contains the point is highlighted,
// the player waits at its first item, and playback starts without waiting. A point in no
// region, another reading, or a page whose entries are still being read: nothing happens.
QCoro::Task<> handleLongPress(Setting &setting, ReaderState &state, Recitation &recitation, QPointF position);

} // namespace lumara
