#include "reader/screen/playback_speed.h"

#include "reader/platform/audio/audio_player.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace lumara {

namespace {
// Speeds are counted in whole steps, so that twenty steps up and twenty down land where they
// started.
int stepsOf(double speed)
{
    return int(std::lround(speed * kSpeedStepsPerUnit));
}
} // namespace

QList<double> offeredSpeeds()
{
    QList<double> speeds;
    for (int step = stepsOf(AudioPlayer::kLeastSpeed); step <= stepsOf(AudioPlayer::kMostSpeed); ++step)
        speeds.append(double(step) / kSpeedStepsPerUnit);
    return speeds;
}

double steppedSpeed(double speed, int steps)
{
    const int step =
        std::clamp(stepsOf(speed) + steps, stepsOf(AudioPlayer::kLeastSpeed), stepsOf(AudioPlayer::kMostSpeed));
    return double(step) / kSpeedStepsPerUnit;
}

QString speedText(double speed)
{
    // Two decimals at most, none written when they are zero: 0.5, 1.05, 2.
    return QLocale().toString(std::round(speed * 100.0) / 100.0, 'g', 3) + QChar(0x00D7);
}

bool isNormalSpeed(double speed)
{
    return std::abs(speed - 1.0) < kSpeedStep / 2;
}

} // namespace lumara
