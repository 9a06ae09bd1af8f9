/*
 * Scrolls the pages until the highlighted entry of a playing recitation is in view. A change of
 * highlight or of the playing state runs highlightMoved, which asks target for an end point and
 * starts the one animation; its ticks reach step, which moves the pager. A hand scroll stops that
 * animation and starts the clock that holds later follows back.
 */
#include "reader/pages/verse_follower.h"

#include "reader/pages/page_item.h"
#include "reader/pages/quran_page_view.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <algorithm>

namespace lumara {

namespace {

// How far a span [low, high] must move so that it lies within [first, last] with the margin;
// when it cannot fit, its start is brought in.
double shiftIntoView(double low, double high, double first, double last, double margin)
{
    if (low < first)
        return low - first - margin;
    // The smaller shift keeps the start visible: with 0..800 shown and margin 16, a span 100..1000
    // moves by 84, not 216, so its start lands at 16.
    if (high > last)
        return std::min(high - last + margin, low - first - margin);
    return 0.0;
}

} // namespace

VerseFollower::VerseFollower(QuranPageView &pager, const Setting &setting, const ReaderState &state)
    : _pager(pager), _setting(setting), _state(state)
{
    _animation.setStartValue(0.0);
    _animation.setEndValue(1.0);
    _animation.setDuration(kScrollMilliseconds);
    _animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { step(value.toDouble()); });
    // Playback starts with the highlight already on its first verse (the player reports the
    // verse before it reports playing): the start of playing follows it too.
    connect(&_state, &ReaderState::locationIndexChanged, this, &VerseFollower::highlightMoved);
    connect(&_state, &ReaderState::isPlayingChanged, this, &VerseFollower::highlightMoved);
}

void VerseFollower::handScrolled()
{
    _animation.stop();
    _sinceHandScroll.start();
}

std::optional<QPointF> VerseFollower::target() const
{
    const int entry = _state.locationIndex;
    const PageItem *item = _pager.pageItem(int(_setting.page));
    // A page load empties the locations without touching the index, so the index may lie past the
    // end of the list.
    if (!item || !_setting.isHafs() || entry < 0 || entry >= _state.locations.size())
        return std::nullopt;
    const QRectF region = _state.locations.at(entry).boundingRect();
    if (region.isEmpty())
        return std::nullopt;
    const QRectF shown = region.translated(item->pos() + item->imageRect().topLeft());
    const double down = shiftIntoView(shown.top(), shown.bottom(), _pager.coveredTop(),
                                      _pager.height() - _pager.coveredBottom(), kMargin);
    const double sideways = shiftIntoView(shown.left(), shown.right(), 0, _pager.width(), kMargin);
    const double limit = _pager.arrangement().panLimit();
    // The pan runs against the shift: a verse reaching 40 past the right edge lowers it by 56.
    const QPointF to(std::clamp(item->scrollY() + down, 0.0, item->scrollLimit()),
                     std::clamp(_pager.pan() - sideways, -limit, limit));
    if (to == QPointF(item->scrollY(), _pager.pan()))
        return std::nullopt;
    return to;
}

void VerseFollower::highlightMoved()
{
    if (!_state.isPlaying || _pager.held())
        return;
    if (_sinceHandScroll.isValid() && _sinceHandScroll.elapsed() < kHandPauseMilliseconds)
        return;
    const std::optional<QPointF> to = target();
    if (!to)
        return;
    const PageItem *item = _pager.pageItem(int(_setting.page));
    // Starting a running animation does nothing, so a follow under way must be stopped for the new
    // one to get its full run.
    _animation.stop();
    // x holds the vertical scroll and y the pan, the order step reads them in.
    _from = QPointF(item->scrollY(), _pager.pan());
    _to = *to;
    _animation.start();
}

void VerseFollower::step(double progress)
{
    const QPointF at = _from + (_to - _from) * progress;
    _pager.scrollShownPagesTo(at.x());
    _pager.setPan(at.y());
}

} // namespace lumara
