#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace lumara {

class QuranApp;

// The reader as a media player of the desktop (MPRIS): media keys and the desktop's media
// controls play, pause, stop and step through the verses like the player bar does, and see
// the playback status and the verse recited. Only the reading "hafs" is recited: in any other
// the player says it cannot play and ignores the transport.
//
// Registered on the bus as org.mpris.MediaPlayer2.lumara (or, when another reader holds that
// name, org.mpris.MediaPlayer2.lumara.instance<pid>) at the object /org/mpris/MediaPlayer2.
// Changes of the status, the verse, the reciter and the reading are announced with
// org.freedesktop.DBus.Properties.PropertiesChanged.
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
    QVariantMap metadata() const;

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

    QuranApp &_app;
    QDBusConnection _bus;
    QString _serviceName;
    bool _announcementPending = false;
    bool _saidCanPlay;
    QString _saidStatus;
    QVariantMap _saidMetadata;
};

} // namespace lumara
