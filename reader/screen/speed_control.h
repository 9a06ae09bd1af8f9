#pragma once

#include "reader/platform/lifetime.h"

#include <QCoro/QCoroTask>
#include <QObject>

namespace lumara {

class AudioPlayer;

// The speed of recitation as the reader sets it: a step of kSpeedStep slower or faster, back
// to the recorded speed, or a speed chosen from offeredSpeeds(). Whoever changes the player's
// speed (the bar, the keys, the desktop's media controls over D-Bus), the speed is kept in the
// preferences (preferences::kRecitationSpeed, in hundredths); the speed kept by the last run is
// given to the player when the control is made.
class SpeedControl : public QObject {
    Q_OBJECT

public:
    explicit SpeedControl(AudioPlayer &player, QObject *parent = nullptr);

    double speed() const;
    void slower();
    void faster();
    void normal();
    void choose(double speed);

signals:
    // The player's speed changed, from here or elsewhere.
    void speedChanged(double speed);

private:
    QCoro::Task<> restore();

    AudioPlayer &_player;
    // Set once the reader chose a speed: the kept one no longer applies.
    bool _chosen = false;
    Lifetime _lifetime;
};

} // namespace lumara
