#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QTimer>

namespace lumara {

// Tells what one press of the pointer on the pager is: a tap (released where it was pressed,
// before the hold time), a long press (held still for the platform's hold time; reported when
// the time is up, not at release) or a drag along the axis it first moved in. A long press or
// a drag is never a tap.
class PressTracker : public QObject {
    Q_OBJECT

public:
    explicit PressTracker(QObject *parent = nullptr);

    // Each with the event's position and its timestamp in milliseconds (QInputEvent::timestamp):
    // the speed of a drag is measured between the events' own times, not between the moments
    // they are handled.
    void press(QPointF position, quint64 timestamp);
    void move(QPointF position, quint64 timestamp);
    void release(QPointF position, quint64 timestamp);

    // A press is being followed (between press and release).
    bool active() const { return _phase != Phase::idle; }

signals:
    void tapped(QPointF position);
    void longPressed(QPointF position);
    void dragStarted(Qt::Orientation orientation);
    void dragged(QPointF delta);
    // The drag ended; velocity in logical pixels per second over the last moments of it.
    void dragFinished(QPointF velocity);

private:
    enum class Phase { idle, undecided, held, horizontal, vertical };
    struct Sample {
        quint64 milliseconds;
        QPointF position;
    };

    void holdTimeUp();
    void addSample(QPointF position, quint64 timestamp);
    QPointF velocity() const;

    Phase _phase = Phase::idle;
    QPointF _pressPosition;
    QPointF _lastPosition;
    QTimer _holdTimer;
    QList<Sample> _samples;
};

} // namespace lumara
