#include "reader/pages/highlight_overlay.h"

#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <QPainter>

namespace lumara {

HighlightOverlay::HighlightOverlay(const Setting &setting, ReaderState &state, QWidget *parent)
    : QWidget(parent), _setting(setting), _state(state), _watcher([this] { rebuild(); })
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    _watcher.watch(_state.locationIndex);
}

void HighlightOverlay::setPageIndex(int pageIndex)
{
    if (pageIndex == _pageIndex)
        return;
    _pageIndex = pageIndex;
    markNeedsRebuild();
}

void HighlightOverlay::rebuild()
{
    const int entry = _state.locationIndex;
    // Between a refill of the entries and the re-alignment the index may still name an entry
    // of a longer previous page: nothing is marked then.
    const bool marked =
        entry >= 0 && !_state.locations.isEmpty() && entry < _state.locations.size() && _setting.page == _pageIndex;
    _painter = MyPainter(marked ? _state.locations.at(entry) : Region(), _setting.nightMode);
    update();
}

void HighlightOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    _painter.paint(painter, size());
}

} // namespace lumara
