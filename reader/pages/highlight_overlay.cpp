#include "reader/pages/highlight_overlay.h"

#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <QPainter>

namespace lumara {

HighlightOverlay::HighlightOverlay(const Setting &setting, const ReaderState &state, QWidget *parent)
    : QWidget(parent), _setting(setting), _state(state)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(&_state, &ReaderState::locationIndexChanged, this, qOverload<>(&QWidget::update));
}

void HighlightOverlay::setPageIndex(int pageIndex)
{
    if (pageIndex == _pageIndex)
        return;
    _pageIndex = pageIndex;
    update();
}

HighlightPainter HighlightOverlay::currentPainter() const
{
    const int entry = _state.locationIndex;
    // Between a refill of the entries and the re-alignment the index may still name an entry
    // of a longer previous page: nothing is marked then.
    const bool marked = entry >= 0 && entry < _state.locations.size() && _setting.page == _pageIndex;
    return HighlightPainter(marked ? _state.locations.at(entry) : Region(), _setting.nightMode);
}

void HighlightOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    currentPainter().paint(painter);
}

} // namespace lumara
