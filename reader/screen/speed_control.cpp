/*
 * Passes speed choices to the player and keeps the player's speed in the preferences. The player
 * holds the speed; this class holds only whether a choice was made here.
 */
#include "reader/screen/speed_control.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/platform/detached.h"
#include "reader/platform/preference_keys.h"
#include "reader/platform/preferences_store.h"
#include "reader/screen/playback_speed.h"

#include <cmath>

namespace lumara {

SpeedControl::SpeedControl(AudioPlayer &player, QObject *parent) : QObject(parent), _player(player)
{
    // Saving hangs on the player's signal, not on choose(), so changes made elsewhere are kept
    // too. Rounding matters: 1.15 * 100.0 falls just under 115 and would be cut to 114.
    connect(&_player, &AudioPlayer::speedChanged, this, [this](double speed) {
        runDetached(PreferencesStore::saveInt(QString(preferences::kRecitationSpeed), std::lround(speed * 100.0)),
                    QStringLiteral("saving the speed"));
        emit speedChanged(speed);
    });
    runDetached(restore(), QStringLiteral("restoring the speed"));
}

double SpeedControl::speed() const
{
    return _player.speed();
}

void SpeedControl::slower()
{
    choose(steppedSpeed(speed(), -1));
}

void SpeedControl::faster()
{
    choose(steppedSpeed(speed(), +1));
}

void SpeedControl::normal()
{
    choose(1.0);
}

void SpeedControl::choose(double speed)
{
    // Set before the player is asked, so a restore still waiting for the store won't override this
    // choice.
    _chosen = true;
    runDetached(_player.setSpeed(speed), QStringLiteral("speed"));
}

QCoro::Task<> SpeedControl::restore()
{
    const Lifetime::Watch alive = _lifetime.watch();
    std::optional<std::int64_t> kept;
    try {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::open();
        alive.ensureAlive();
        kept = store->intValue(QString(preferences::kRecitationSpeed));
    } catch (const std::exception &) {
        // Without preferences, or with a value that is no number, recitation starts at the
        // recorded speed.
        co_return;
    }
    // A kept 125 becomes 1.25.
    if (kept && !_chosen)
        co_await _player.setSpeed(double(*kept) / 100.0);
}

} // namespace lumara
