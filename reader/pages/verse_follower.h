#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QVariantAnimation>
#include <optional>

namespace lumara {

class QuranPageView;
class ReaderState;
struct Setting;

// Keeps the recited verse in view. When the highlighted entry of the current page changes
// while recitation plays, or playback starts with an entry highlighted, and its region lies
// outside the part of the pager that the bars leave uncovered, the pages scroll smoothly (down
// or up, and sideways when zoomed) until it is in.
// Never while the reader's hand holds the page, nor within a few seconds after the reader
// scrolled by hand.
class VerseFollower : public QObject {
    Q_OBJECT

public:
    static constexpr int kHandPauseMilliseconds = 3000;
    static constexpr int kScrollMilliseconds = 250;
    // Space left between the verse and the edge of the uncovered part.
    static constexpr int kMargin = 16;

    VerseFollower(QuranPageView &pager, const Setting &setting, const ReaderState &state);

    // The reader scrolled or moved the pages by hand: following pauses, a follow under way stops.
    void handScrolled();
    // Where the pages would go to show the highlighted entry (vertical scroll of the visible
    // pages, sideways pan); nullopt when it is in view or nothing is highlighted.
    std::optional<QPointF> target() const;
    bool scrolling() const { return _animation.state() == QAbstractAnimation::Running; }

private:
    void highlightMoved();
    void step(double progress);

    QuranPageView &_pager;
    const Setting &_setting;
    const ReaderState &_state;
    QVariantAnimation _animation;
    QElapsedTimer _sinceHandScroll;
    QPointF _from;
    QPointF _to;
};

} // namespace lumara
