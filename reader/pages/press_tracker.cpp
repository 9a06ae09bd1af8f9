#include "reader/pages/press_tracker.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace lumara {

namespace {

// The velocity of a drag is measured over this last stretch of it.
constexpr qint64 kVelocityWindowMs = 100;
// Shorter spans give no trustworthy velocity (events delivered in one burst).
constexpr qint64 kMinimumVelocitySpanMs = 10;

} // namespace

PressTracker::PressTracker(QObject *parent) : QObject(parent)
{
    _holdTimer.setSingleShot(true);
    connect(&_holdTimer, &QTimer::timeout, this, &PressTracker::holdTimeUp);
}

void PressTracker::press(QPointF position)
{
    _phase = Phase::undecided;
    _pressPosition = position;
    _lastPosition = position;
    _samples.clear();
    _clock.start();
    addSample(position);
    _holdTimer.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
}

void PressTracker::move(QPointF position)
{
    switch (_phase) {
        case Phase::idle:
        case Phase::held:
            return;
        case Phase::undecided: {
            const QPointF travel = position - _pressPosition;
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
    addSample(position);
    emit dragged(delta);
}

void PressTracker::release(QPointF position)
{
    const Phase phase = std::exchange(_phase, Phase::idle);
    _holdTimer.stop();
    switch (phase) {
        case Phase::undecided:
            emit tapped(position);
            break;
        case Phase::horizontal:
        case Phase::vertical:
            // A release after holding still measures as a slow drag, not as the last flick.
            addSample(position);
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

void PressTracker::addSample(QPointF position)
{
    const qint64 now = _clock.elapsed();
    _samples.append({now, position});
    while (_samples.size() > 2 && now - _samples.first().milliseconds > kVelocityWindowMs)
        _samples.removeFirst();
}

QPointF PressTracker::velocity() const
{
    if (_samples.size() < 2)
        return {};
    const qint64 span = _samples.last().milliseconds - _samples.first().milliseconds;
    if (span < kMinimumVelocitySpanMs)
        return {};
    return (_samples.last().position - _samples.first().position) * (1000.0 / double(span));
}

} // namespace lumara
