/*
 * Sorts a pointer press into a tap, a long press or a drag through a small state machine. A press
 * starts undecided, and whichever comes first settles it: the hold timer, enough movement, or the
 * release. Once settled it keeps its kind until release, and a drag also keeps its axis. Recent
 * positions are kept with their event times to give the drag's final speed.
 */
#include "reader/pages/press_tracker.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <algorithm>

namespace lumara {

namespace {

// The velocity of a drag is measured over this last stretch of it.
constexpr quint64 kVelocityWindowMs = 100;
// Shorter spans give no trustworthy velocity (events delivered in one burst).
constexpr quint64 kMinimumVelocitySpanMs = 10;

} // namespace

PressTracker::PressTracker(QObject *parent) : QObject(parent)
{
    _holdTimer.setSingleShot(true);
    connect(&_holdTimer, &QTimer::timeout, this, &PressTracker::holdTimeUp);
}

void PressTracker::press(QPointF position, quint64 timestamp)
{
    _phase = Phase::undecided;
    _pressPosition = position;
    _lastPosition = position;
    _samples.clear();
    addSample(position, timestamp);
    _holdTimer.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
}

void PressTracker::move(QPointF position, quint64 timestamp)
{
    switch (_phase) {
        case Phase::idle:
        case Phase::held:
            return;
        case Phase::undecided: {
            const QPointF travel = position - _pressPosition;
            // Until this distance is reached neither _lastPosition nor the samples change, so the
            // first dragged() carries the whole travel since the press. Horizontal and vertical
            // travel are added: (6, 5) counts as 11. Equal travel on both axes counts as
            // horizontal.
            if (travel.manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
                return;
            _holdTimer.stop();
            const Qt::Orientation orientation = qAbs(travel.x()) >= qAbs(travel.y()) ? Qt::Horizontal : Qt::Vertical;
            _phase = orientation == Qt::Horizontal ? Phase::horizontal : Phase::vertical;
            emit dragStarted(orientation);
            break;
        }
        case Phase::horizontal:
        case Phase::vertical:
            break;
    }
    const QPointF delta = position - _lastPosition;
    _lastPosition = position;
    addSample(position, timestamp);
    emit dragged(delta);
}

void PressTracker::release(QPointF position, quint64 timestamp)
{
    // Idle before any signal goes out, so active() is already false in the slots.
    const Phase phase = std::exchange(_phase, Phase::idle);
    _holdTimer.stop();
    switch (phase) {
        case Phase::undecided:
            emit tapped(position);
            break;
        case Phase::horizontal:
        case Phase::vertical:
            // A release after holding still measures as a slow drag, not as the last flick.
            addSample(position, timestamp);
            // Movement not yet reported goes out before dragFinished(), so that the deltas add up
            // to the full drag.
            if (position != _lastPosition) {
                const QPointF delta = position - std::exchange(_lastPosition, position);
                emit dragged(delta);
            }
            emit dragFinished(velocity());
            break;
        case Phase::idle:
        case Phase::held:
            break;
    }
}

void PressTracker::holdTimeUp()
{
    if (_phase != Phase::undecided)
        return;
    _phase = Phase::held;
    emit longPressed(_pressPosition);
}

void PressTracker::addSample(QPointF position, quint64 timestamp)
{
    // Time never runs back within a press: an event stamped before the last counts as made with it.
    const quint64 at = _samples.isEmpty() ? timestamp : std::max(timestamp, _samples.last().milliseconds);
    _samples.append({at, position});
    // At least two samples stay, however old. With samples at 50 and 120 ms and a release at 500,
    // the first is dropped and the span of 380 ms gives the slow speed of a held drag.
    while (_samples.size() > 2 && at - _samples.first().milliseconds > kVelocityWindowMs)
        _samples.removeFirst();
}

QPointF PressTracker::velocity() const
{
    if (_samples.size() < 2)
        return {};
    const quint64 span = _samples.last().milliseconds - _samples.first().milliseconds;
    if (span < kMinimumVelocitySpanMs)
        return {};
    // 30 pixels over 60 ms give 500 per second. Too short a span gives zero, which the pager
    // settles to the nearest page.
    return (_samples.last().position - _samples.first().position) * (1000.0 / double(span));
}

} // namespace lumara
