#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

namespace lumara {

class MediaPlayerService;

// The interface org.mpris.MediaPlayer2.Player of the reader: the transport of the player bar
// (Next and Previous step by verse, and start at the next or previous verse while stopped),
// the playback status, the verse recited with its length and position, the output volume, the
// speed as the rate, and the verse repeat as the loop status ("None" once, "Track" more).
// Seeking within a verse and opening addresses are not offered (CanSeek false): those calls do
// nothing. Seeked is sent when the verse recited starts again (a repeat).
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(double MinimumRate READ minimumRate)
    Q_PROPERTY(double MaximumRate READ maximumRate)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(QString LoopStatus READ loopStatus WRITE setLoopStatus)
    Q_PROPERTY(bool CanGoNext READ canControlRecitation)
    Q_PROPERTY(bool CanGoPrevious READ canControlRecitation)
    Q_PROPERTY(bool CanPlay READ canControlRecitation)
    Q_PROPERTY(bool CanPause READ canControlRecitation)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    explicit MprisPlayerAdaptor(MediaPlayerService *service);

    QString playbackStatus() const;
    QVariantMap metadata() const;
    double rate() const;
    void setRate(double rate);
    double minimumRate() const;
    double maximumRate() const;
    double volume() const;
    void setVolume(double volume);
    qlonglong position() const;
    QString loopStatus() const;
    void setLoopStatus(const QString &status);
    bool canControlRecitation() const;
    bool canSeek() const { return false; }
    bool canControl() const { return true; }

public slots:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath &track, qlonglong position);
    void OpenUri(const QString &uri);

signals:
    void Seeked(qlonglong position);

private:
    MediaPlayerService *_service;
};

} // namespace lumara
