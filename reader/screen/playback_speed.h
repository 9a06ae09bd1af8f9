#pragma once

#include <QList>
#include <QString>

namespace lumara {

// The speeds the reader offers: 0.5 to 2 in steps of 0.05 (the engine's own limits). A speed
// is a whole number of steps divided by kSpeedStepsPerUnit, so 29 steps are exactly 1.45.
constexpr int kSpeedStepsPerUnit = 20;
constexpr double kSpeedStep = 1.0 / kSpeedStepsPerUnit;

// Every offered speed, slowest first.
QList<double> offeredSpeeds();

// The offered speed `steps` steps away from speed (negative: slower), within the limits; a
// speed between two offered ones (set over D-Bus) steps from the nearest.
double steppedSpeed(double speed, int steps);

// The speed as the interface writes it, in its digits: "1.25×" ("١٫٢٥×" in Arabic).
QString speedText(double speed);

// Whether the speed is the recorded one (1) for the eye: within half a step.
bool isNormalSpeed(double speed);

} // namespace lumara
