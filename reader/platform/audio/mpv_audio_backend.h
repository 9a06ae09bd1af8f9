#pragma once

#include "reader/platform/audio/audio_backend.h"
#include "reader/platform/audio/verse_fetcher.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <coroutine>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

struct mpv_handle;
struct mpv_event;

namespace lumara {

// The sound engine on libmpv, in process and audio only. mpv's own playlist mirrors the
// player's queue, so mpv prefetches the next item and plays consecutive items gaplessly.
// Network addresses are read through a VerseFetcher (verified HTTPS, the verse cache), so a
// file cut short fails instead of ending early.
//
// mpv wakes the UI thread through a queued signal (eventsWaiting); the UI thread drains mpv's
// events, turns them into signals and completes the commands whose replies arrived.
// Should mpv's core end by itself (MPV_EVENT_SHUTDOWN), the item being opened fails and later
// commands end with ObjectGone.
class MpvAudioBackend : public AudioBackend {
    Q_OBJECT

public:
    struct Settings {
        // Certificate authorities trusted for HTTPS besides the system's; empty for none.
        QString caFile;
        // Where verse files are kept, and how many bytes at most.
        QString cacheFolder = VerseCache::defaultFolder();
        qint64 cacheLimitBytes = VerseCache::kDefaultLimitBytes;
        // "null" (no sound), "pcm:FILE" (a WAV file), or empty for the system's default.
        QString output;
    };

    // Throws PlayerException when libmpv cannot be initialised with these settings.
    explicit MpvAudioBackend(const Settings &settings);
    ~MpvAudioBackend() override;

    QCoro::Task<> append(QList<PlaylistItem> items) override;
    QCoro::Task<> insert(int index, PlaylistItem item) override;
    QCoro::Task<> remove(int index) override;
    QCoro::Task<> clear() override;
    QCoro::Task<> load(int index, bool paused) override;
    QCoro::Task<> setPaused(bool paused) override;
    QCoro::Task<> unload() override;
    QCoro::Task<> shutdown() override;
    QCoro::Task<> setVolume(double volume) override;
    QCoro::Task<> setSpeed(double speed) override;
    std::optional<qint64> positionMs() const override;
    std::optional<qint64> durationMs() const override;

signals:
    // Emitted on one of mpv's threads when events wait to be drained.
    void eventsWaiting();

private:
    // The outcome of one asynchronous request, and the coroutine waiting for it.
    struct Request {
        std::optional<int> status;
        std::coroutine_handle<> waiter;
    };

    // What happened to an item, signalled once mpv's events are drained.
    struct Notice {
        enum Kind { started, ended, failed, bufferingChanged } kind;
        quint64 item = 0;
        int error = 0;
        bool buffering = false;
        // Not delivered before this time (milliseconds on _clock).
        qint64 dueMs = 0;
        // An end or start at a switch from one item to the next, which mpv tells when it
        // decodes it: held until the audio output plays it (see heardAt), or until dueMs.
        bool awaitingOutput = false;
        // Why the item failed, when known better than mpv's error says.
        std::optional<PlaybackFailure> cause = {};
    };

    class ReplyAwaiter {
    public:
        ReplyAwaiter(MpvAudioBackend *backend, quint64 id) : _backend(backend), _id(id) { }
        bool await_ready() const;
        void await_suspend(std::coroutine_handle<> waiter);
        int await_resume();

    private:
        MpvAudioBackend *_backend;
        quint64 _id;
    };

    // What a command does besides its own effect on mpv.
    struct CommandRole {
        // The item a "loadfile" adds: its reply names mpv's entry for it.
        quint64 appendedItem = 0;
        // The command replaces what plays: notices of ends and loads that mpv sent before
        // carrying it out are about the playback it replaced, and are dropped.
        bool replacesPlayback = false;
    };

    // A request not yet given to mpv: a command, or a new value of the pause flag. Requests
    // that share one (pause values given while an earlier one still waits, the last of which
    // wins) complete with its reply.
    struct Outgoing {
        std::vector<quint64> ids;
        std::vector<QByteArray> arguments; // empty for the pause flag
        bool paused = false;
    };

    // Gives the request to mpv, or when mpv already holds kMostInFlight requests (or says its
    // queue is full) keeps it until replies make room, in order; the task completes with mpv's
    // reply and throws PlayerException when mpv refused it.
    QCoro::Task<> command(QStringList arguments, CommandRole role);
    QCoro::Task<> command(QStringList arguments);
    QCoro::Task<> setPause(bool paused);
    QCoro::Task<> setNumber(const char *name, double value);
    QCoro::Task<> awaitReply(quint64 id, QString what);
    quint64 newRequest();
    void send(Outgoing request);
    // Gives mpv the requests kept waiting while it has room; false when mpv said it is full.
    void sendWaiting();
    int submit(const Outgoing &request);

    void drainEvents();
    // mpv's core ended: the handle is released off the UI thread.
    void engineEnded();
    void handleEvent(const mpv_event &event);
    void deliverNotices();
    // The notice held until the audio output plays the switch it tells.
    Notice held(Notice notice) const;
    // The audio output's position in the file being played is `position` seconds: the held
    // notices of the switch to that file are due when the output reaches its start.
    void heardAt(double position);
    // The held notices are due now (the output has played everything), or dropped (the
    // playback they describe was replaced).
    void releaseHeldNotices();
    void dropHeldNotices();
    void failed(quint64 item, int error, std::optional<PlaybackFailure> cause = std::nullopt);
    // What mpv is given for the item: a verse stream for a network address.
    QString engineAddress(const PlaylistItem &item);
    void completeRequest(quint64 id, int status);
    // mpv's reply to a request it was given.
    void replied(quint64 id, int status);
    // Resumes every coroutine still waiting for a reply; with the engine destroyed they end
    // with ObjectGone.
    void abandonRequests();
    PlaybackFailure failureCause(int error) const;

    std::unique_ptr<VerseFetcher> _fetcher;
    mpv_handle *_mpv = nullptr;
    int _queueLength = 0;
    quint64 _lastRequest = 0;
    QHash<quint64, Request> _requests;
    std::deque<Outgoing> _waiting;
    // Requests given to mpv whose replies have not come, and the requests sharing each one.
    int _inFlight = 0;
    QHash<quint64, std::vector<quint64>> _sharers;
    QHash<quint64, quint64> _itemOfLoadRequest;
    QSet<quint64> _playbackRequests;
    QHash<qint64, quint64> _itemOfEntry;
    quint64 _openingItem = 0;
    std::vector<Notice> _notices;
    QElapsedTimer _clock;
    QTimer _noticeTimer;
    // mpv's latest warning and error lines, quoted by failure causes.
    QStringList _recentLogLines;
    // What mpv last said of the file it plays: the position its output has reached (audio-pts,
    // negative before the file is heard) and the length.
    std::optional<double> _heardSeconds;
    std::optional<double> _durationSeconds;
    // The release of a handle whose core ended by itself.
    QFuture<void> _releasing;
    // Set by the destructor: replies still awaited will never come.
    bool _destroyed = false;
};

} // namespace lumara
