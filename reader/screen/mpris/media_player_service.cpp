/*
 * Presents the recitation on the session bus as an MPRIS media player, so that media keys and
 * desktop controls can steer it. Requests from clients are passed on to the app, the recitation or
 * the audio player. Changes travel the other way: signals from these ask for an announcement, and
 * one queued pass compares the present values with those last told and sends only the differences.
 * The adaptors must exist before the object is registered, and the signals are connected only once
 * a bus name is held.
 */
#include "reader/screen/mpris/media_player_service.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/platform/detached.h"
#include "reader/recitation/recitation.h"
#include "reader/screen/mpris/mpris_player_adaptor.h"
#include "reader/screen/mpris/mpris_root_adaptor.h"
#include "reader/screen/mpris/now_playing.h"
#include "reader/screen/player_bar.h"
#include "reader/screen/quran_app.h"
#include "reader/screen/quran_app_state.h"
#include "reader/screen/screen_log.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <utility>

namespace lumara {

namespace {
const RecitationContext &recitationOf(QuranApp &app)
{
    return app.appState().recitation().context();
}
} // namespace

MediaPlayerService::MediaPlayerService(QuranApp &app, QDBusConnection bus)
    : QObject(&app), _app(app), _bus(std::move(bus))
{
    // Both adaptors are children of this object, which owns them. Qt exports the adaptors it finds
    // on an object under the object's path, so they are made before registerObject.
    new MprisRootAdaptor(this);
    _playerAdaptor = new MprisPlayerAdaptor(this);
    // The _said members hold what clients were last told. They start from the present values, so
    // the first announcement carries only what has changed since.
    _saidCanPlay = canPlay();
    _saidStatus = playbackStatus();
    _saidMetadata = metadata();
    _saidVolume = volume();
    _saidRate = rate();
    _saidLoopStatus = loopStatus();
    if (!_bus.isConnected() || !_bus.registerObject(QString::fromLatin1(kObjectPath), this))
        return;
    const QString name = QString::fromLatin1(kServiceName);
    const QString instanceName = QStringLiteral("%1.instance%2").arg(name).arg(QCoreApplication::applicationPid());
    // A second running reader finds the plain name taken and falls back to one ending in its
    // process id, such as ".instance4321", the form MPRIS provides for this.
    for (const QString &candidate : {name, instanceName}) {
        if (_bus.registerService(candidate)) {
            _serviceName = candidate;
            break;
        }
    }
    // With neither name obtained the object path is given back and no signal is connected;
    // publish() then discards the service.
    if (!isRegistered()) {
        _bus.unregisterObject(QString::fromLatin1(kObjectPath));
        return;
    }

    const ReaderState &state = recitationOf(_app).state;
    connect(&state, &ReaderState::isPlayingChanged, this, &MediaPlayerService::scheduleAnnouncement);
    connect(&state, &ReaderState::locationIndexChanged, this, &MediaPlayerService::scheduleAnnouncement);
    connect(&state, &ReaderState::repetitionCountChanged, this, &MediaPlayerService::scheduleAnnouncement);
    AudioPlayer &audio = player();
    connect(&audio, &AudioPlayer::volumeChanged, this, &MediaPlayerService::scheduleAnnouncement);
    connect(&audio, &AudioPlayer::speedChanged, this, &MediaPlayerService::scheduleAnnouncement);
    connect(&audio, &AudioPlayer::playerStateChanged, this, &MediaPlayerService::scheduleAnnouncement);
    // The item current now: its report may have gone out before the service was made.
    _lastItem = audio.currentIndex();
    // Reports of 3, 3, 4 set the flag only at 4. Reports of 3, none, 5 do not set it, since the
    // empty report clears _lastItem.
    connect(&audio, &AudioPlayer::currentIndexReported, this, [this](std::optional<int> item) {
        // Another item of the playlist after one that was current: a repeat of a verse is an item
        // of its own. The same item reported again (the player standing at it, then starting
        // it) and the first item after none are no restart.
        if (item && _lastItem && item != _lastItem)
            _itemReported = true;
        _lastItem = item;
        scheduleAnnouncement();
    });
    // Only the interval is set here; announceChanges starts and stops this timer.
    _lengthWatch.setInterval(250);
    connect(&_lengthWatch, &QTimer::timeout, this, &MediaPlayerService::scheduleAnnouncement);
    connect(&_app, &QuranApp::readingChanged, this, &MediaPlayerService::scheduleAnnouncement);
    // The reciter is chosen by a step that ends later; what it changes is told then.
    connect(_app.playerBar(), &PlayerBar::reciterChosen, this, &MediaPlayerService::scheduleAnnouncement,
            Qt::QueuedConnection);
}

// A service that failed to register has already given back its path, or never had it.
MediaPlayerService::~MediaPlayerService()
{
    if (!isRegistered())
        return;
    _bus.unregisterService(_serviceName);
    _bus.unregisterObject(QString::fromLatin1(kObjectPath));
}

// Returns nullptr when there is no bus or no name could be had; the reader then runs without media
// keys. A service that is returned belongs to the app as its child.
MediaPlayerService *MediaPlayerService::publish(QuranApp &app)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCWarning(screenLog, "no session bus (%s); media keys will not reach the reader",
                  qPrintable(bus.lastError().message()));
        return nullptr;
    }
    auto *service = new MediaPlayerService(app, bus);
    if (!service->isRegistered()) {
        qCWarning(screenLog, "cannot register %s on the session bus; media keys will not reach the reader",
                  kServiceName);
        delete service;
        return nullptr;
    }
    return service;
}

bool MediaPlayerService::canPlay() const
{
    return recitationOf(_app).setting.isHafs();
}

QString MediaPlayerService::playbackStatus() const
{
    return lumara::playbackStatus(recitationOf(_app).state);
}

QVariantMap MediaPlayerService::metadata() const
{
    const RecitationContext &recitation = recitationOf(_app);
    QVariantMap verse = verseMetadata(recitation.state, recitation.catalogue);
    const std::optional<qint64> length = player().durationMs();
    // MPRIS counts in microseconds: 5200 ms becomes 5200000. While the length is unknown the key
    // is left out, and its absence keeps the length timer running.
    if (recitation.state.locationIndex != -1 && length)
        verse.insert(QStringLiteral("mpris:length"), qlonglong(*length * 1000));
    return verse;
}

qlonglong MediaPlayerService::positionMicroseconds() const
{
    // A locationIndex of -1 means no verse is current. Both then and while the player knows no
    // position, 0 is reported.
    if (recitationOf(_app).state.locationIndex == -1)
        return 0;
    return player().positionMs().value_or(0) * 1000;
}

double MediaPlayerService::volume() const
{
    return player().volume();
}

void MediaPlayerService::setVolume(double volume)
{
    // Nothing is announced here: the player's volumeChanged signal leads to the announcement, so
    // clients hear of the value the player holds.
    runDetached(player().setVolume(volume), QStringLiteral("volume"));
}

double MediaPlayerService::rate() const
{
    return player().speed();
}

void MediaPlayerService::setRate(double rate)
{
    // A rate of zero or less is not handed to the player; MPRIS treats a rate of 0 as a request to
    // pause.
    if (rate <= 0.0) {
        pause();
        return;
    }
    runDetached(player().setSpeed(rate), QStringLiteral("speed"));
}

QString MediaPlayerService::loopStatus() const
{
    // The repeat count is shown as on or off: 1 is "None", and 2 or more is "Track".
    return recitationOf(_app).state.repetitionCount > 1 ? QStringLiteral("Track") : QStringLiteral("None");
}

void MediaPlayerService::setLoopStatus(const QString &status)
{
    Recitation &recitation = _app.appState().recitation();
    const int count = recitationOf(_app).state.repetitionCount;
    // "Track" raises only a count of 1, to 2; a count of 5 already reads as "Track" and is kept.
    // "Playlist" matches neither branch and changes nothing.
    if (status == QLatin1String("None"))
        runDetached(recitation.setRepetitionCount(1), QStringLiteral("verse repeat"));
    else if (status == QLatin1String("Track") && count == 1)
        runDetached(recitation.setRepetitionCount(2), QStringLiteral("verse repeat"));
}

AudioPlayer &MediaPlayerService::player() const
{
    return _app.appState().player();
}

void MediaPlayerService::play()
{
    // The app's playPause toggles, so without this test a Play request during playback would pause
    // it. pause() guards the opposite case.
    if (!recitationOf(_app).state.isPlaying)
        _app.playPause();
}

void MediaPlayerService::pause()
{
    if (recitationOf(_app).state.isPlaying)
        _app.playPause();
}

void MediaPlayerService::playPause()
{
    _app.playPause();
}

void MediaPlayerService::stop()
{
    _app.stop();
}

void MediaPlayerService::next()
{
    _app.nextVerse();
}

void MediaPlayerService::previous()
{
    _app.previousVerse();
}

void MediaPlayerService::raise()
{
    QWidget *window = _app.window();
    // raise() does not bring back a minimised window, so it is restored first.
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

void MediaPlayerService::quit()
{
    _app.quit();
}

void MediaPlayerService::scheduleAnnouncement()
{
    // One action can emit several signals. The first queues a single pass and the rest fall into
    // it; it runs from the event loop, after the code that emitted them has finished.
    if (_announcementPending)
        return;
    _announcementPending = true;
    QMetaObject::invokeMethod(this, &MediaPlayerService::announceChanges, Qt::QueuedConnection);
}

void MediaPlayerService::announceChanges()
{
    // Cleared first, so a change arriving during this pass queues another.
    _announcementPending = false;
    QVariantMap changed;
    if (const bool can = canPlay(); can != _saidCanPlay) {
        _saidCanPlay = can;
        // These four properties all follow canPlay, so they are told together.
        for (const char *name : {"CanPlay", "CanPause", "CanGoNext", "CanGoPrevious"})
            changed.insert(QString::fromLatin1(name), can);
    }
    if (QString status = playbackStatus(); status != _saidStatus) {
        _saidStatus = status;
        changed.insert(QStringLiteral("PlaybackStatus"), status);
    }
    // Taken before the metadata is replaced below; the restart test needs the track as clients
    // last knew it.
    const QVariant trackBefore = _saidMetadata.value(QStringLiteral("mpris:trackid"));
    if (QVariantMap now = metadata(); now != _saidMetadata) {
        _saidMetadata = now;
        changed.insert(QStringLiteral("Metadata"), now);
    }
    if (const double now = volume(); now != _saidVolume) {
        _saidVolume = now;
        changed.insert(QStringLiteral("Volume"), now);
    }
    if (const double now = rate(); now != _saidRate) {
        _saidRate = now;
        changed.insert(QStringLiteral("Rate"), now);
    }
    if (QString now = loopStatus(); now != _saidLoopStatus) {
        _saidLoopStatus = now;
        changed.insert(QStringLiteral("LoopStatus"), now);
    }
    // The length is known a moment after the verse starts: looked for until then.
    const bool lengthAwaited =
        _saidStatus == QLatin1String("Playing") && !_saidMetadata.contains(QStringLiteral("mpris:length"));
    // Acts only when the need changes, since starting a running timer would begin its interval
    // again.
    if (lengthAwaited != _lengthWatch.isActive()) {
        if (lengthAwaited)
            _lengthWatch.start();
        else
            _lengthWatch.stop();
    }
    // The same verse again from its start (a repeat, the next item of the playlist): its
    // position went back. Its other metadata may change meanwhile (the length becomes known).
    const bool restarted = std::exchange(_itemReported, false) && _saidStatus != QLatin1String("Stopped")
        && _saidMetadata.value(QStringLiteral("mpris:trackid")) == trackBefore;
    // MPRIS does not announce the position as a changed property: clients count it on themselves
    // and need Seeked after a jump. When a verse repeats, item 6 gives way to item 7 with the same
    // track id, so Seeked is sent; a different verse has another id and is told through Metadata.
    // The flag is used up in either case, so it cannot mark a later pass.
    if (restarted)
        emit _playerAdaptor->Seeked(positionMicroseconds());
    // Stands after Seeked, so a restart is told even when no property changed.
    if (changed.isEmpty())
        return;
    // Qt's adaptors do not send PropertiesChanged by themselves, so it is built by hand: the
    // interface, the changed values, and an empty list of properties told without their value.
    QDBusMessage signal =
        QDBusMessage::createSignal(QString::fromLatin1(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    _bus.send(signal);
}

} // namespace lumara
