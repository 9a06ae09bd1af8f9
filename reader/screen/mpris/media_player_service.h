#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <optional>

namespace lumara {

class AudioPlayer;
class MprisPlayerAdaptor;
class QuranApp;

// The reader as a media player of the desktop (MPRIS): media keys and the desktop's media
// controls play, pause, stop and step through the verses like the player bar does, and see
// the playback status and the verse recited. Only the reading "hafs" is recited: in any other
// the player says it cannot play and ignores the transport.
//
// Registered on the bus as org.mpris.MediaPlayer2.lumara (or, when another reader holds that
// name, org.mpris.MediaPlayer2.lumara.instance<pid>) at the object /org/mpris/MediaPlayer2.
// Changes of the status, the verse (and its length, once the engine knows it), the reciter,
// the reading, the volume, the speed and the verse repeat are announced with
// org.freedesktop.DBus.Properties.PropertiesChanged; a verse that starts again (repeated) with
// Seeked.
class MediaPlayerService : public QObject {
    Q_OBJECT
public:
    static constexpr const char *kObjectPath = "/org/mpris/MediaPlayer2";
    static constexpr const char *kServiceName = "org.mpris.MediaPlayer2.lumara";

    // Registers on `bus`; see isRegistered(). A child of the screen.
    MediaPlayerService(QuranApp &app, QDBusConnection bus);
    ~MediaPlayerService() override;

    // Publishes the screen on the session bus. Without a session bus, or when no name can be
    // had, the reader goes on without: one line on stderr says so and nullptr is returned.
    static MediaPlayerService *publish(QuranApp &app);

    bool isRegistered() const { return !_serviceName.isEmpty(); }
    QString serviceName() const { return _serviceName; }

    bool canPlay() const;
    QString playbackStatus() const;
    // The verse recited (see verseMetadata), with "mpris:length" once its length is known.
    QVariantMap metadata() const;
    // How far the verse has been heard, in microseconds; 0 when not known.
    qlonglong positionMicroseconds() const;
    // The output volume, 0 to 1 (a value outside is brought within).
    double volume() const;
    void setVolume(double volume);
    // The speed of playback; 0 or less pauses, as media players do.
    double rate() const;
    void setRate(double rate);
    // "None" while each verse is heard once, "Track" while it is repeated. Setting "None" sets
    // the repeat to once; "Track" to twice when it was once; "Playlist" is not offered.
    QString loopStatus() const;
    void setLoopStatus(const QString &status);

    void play();
    void pause();
    void playPause();
    void stop();
    void next();
    void previous();
    void raise();
    void quit();

private:
    // Sends PropertiesChanged for what differs from what was last said, at the next turn of the
    // event loop (several changes of one step go out together).
    void scheduleAnnouncement();
    void announceChanges();
    AudioPlayer &player() const;

    QuranApp &_app;
    MprisPlayerAdaptor *_playerAdaptor;
    QDBusConnection _bus;
    QString _serviceName;
    bool _announcementPending = false;
    bool _saidCanPlay;
    QString _saidStatus;
    QVariantMap _saidMetadata;
    double _saidVolume;
    double _saidRate;
    QString _saidLoopStatus;
    // The player reported its current item since the last announcement.
    bool _itemReported = false;
    std::optional<int> _lastItem;
    // While playing, the verse's length is looked for until the engine knows it.
    QTimer _lengthWatch;
};

} // namespace lumara
