#include "reader/platform/audio/mpv_audio_backend.h"

#include "reader/platform/audio/address_credentials.h"
#include "reader/platform/audio/mpv_verse_streams.h"
#include "reader/platform/audio/player_exception.h"
#include "reader/platform/detached.h"
#include "reader/platform/lifetime.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <clocale>
#include <mpv/client.h>
#include <vector>

namespace lumara {

namespace {

// How many of mpv's latest warning and error lines a failure cause quotes.
constexpr int quotedLogLines = 3;
// How long a failure notice waits for the log lines that explain it: mpv writes its log from
// several threads and hands the lines out after the events.
constexpr int failureExplanationMs = 150;
// The sound waiting to be heard in mpv's buffer, and in the sound device's, in milliseconds.
constexpr int kOutputBufferMs = 100;
// The audio output plays what mpv decoded this long after at most (its buffers hold about
// 2 x kOutputBufferMs, a slow device more):
// a switch between items whose start the output's position has not dated is told after it.
constexpr int longestOutputDelayMs = 1500;
// Requests given to mpv at once at most: its queue of events and replies holds 1,000 in all,
// and a burst of media-key commands must neither fill it nor be refused.
constexpr int kMostInFlight = 64;

void setOption(mpv_handle *mpv, const char *name, const QString &value)
{
    const int status = mpv_set_option_string(mpv, name, value.toUtf8().constData());
    if (status < 0)
        throw PlayerException(PlayerException::engineUnavailable,
                              QStringLiteral("libmpv refused %1=%2: %3")
                                  .arg(QLatin1String(name), value, QLatin1String(mpv_error_string(status))));
}

// An option of one audio output: a libmpv built without that output does not know it, and
// goes on without it.
void setOutputOption(mpv_handle *mpv, const char *name, const QString &value)
{
    const int status = mpv_set_option_string(mpv, name, value.toUtf8().constData());
    if (status < 0 && status != MPV_ERROR_OPTION_NOT_FOUND)
        throw PlayerException(PlayerException::engineUnavailable,
                              QStringLiteral("libmpv refused %1=%2: %3")
                                  .arg(QLatin1String(name), value, QLatin1String(mpv_error_string(status))));
}

void configure(mpv_handle *mpv, const MpvAudioBackend::Settings &settings)
{
    // No user configuration, scripts or helpers: only what this player asks for.
    setOption(mpv, "config", "no");
    setOption(mpv, "load-scripts", "no");
    setOption(mpv, "ytdl", "no");
    setOption(mpv, "osc", "no");
    setOption(mpv, "load-stats-overlay", "no");
    setOption(mpv, "load-osd-console", "no");
    setOption(mpv, "input-default-bindings", "no");
    setOption(mpv, "terminal", "no");
    // Audio only, and alive with nothing to play.
    setOption(mpv, "vid", "no");
    setOption(mpv, "vo", "null");
    setOption(mpv, "audio-display", "no");
    setOption(mpv, "idle", "yes");
    setOption(mpv, "pause", "yes");
    // One verse flows into the next: open the next item early and join them without a gap.
    setOption(mpv, "gapless-audio", "yes");
    setOption(mpv, "prefetch-playlist", "yes");
    // Another speed keeps the reciter's voice at its pitch.
    setOption(mpv, "audio-pitch-correction", "yes");
    // A new speed is heard once the sound made at the old one has played: what waits in mpv's
    // own buffer (0.2 s unless told) and in the sound device's (0.1 s and more). Both are kept
    // to kOutputBufferMs, about a quarter of a second in all (0.35 s before). Shorter buffers
    // (40 ms each) are heard in about 0.13 s, but a loaded machine then lets the output run
    // dry at joins (gaps of 4 ms at speed 1, 45 ms at 0.5, where 100 ms leaves none).
    setOption(mpv, "audio-buffer", QString::number(kOutputBufferMs / 1000.0));
    setOutputOption(mpv, "pulse-buffer", QString::number(kOutputBufferMs));
    setOutputOption(mpv, "pipewire-buffer", QString::number(kOutputBufferMs));
    setOutputOption(mpv, "alsa-buffer-time", QString::number(kOutputBufferMs * 1000));
    setOutputOption(mpv, "ao-null-buffer", QString::number(kOutputBufferMs / 1000.0));
    // Verse files come through VerseFetcher; should mpv ever fetch by itself, verified HTTPS.
    setOption(mpv, "tls-verify", "yes");
    if (!settings.caFile.isEmpty())
        setOption(mpv, "tls-ca-file", settings.caFile);

    if (settings.output == QLatin1String("null")) {
        setOption(mpv, "ao", "null");
    } else if (settings.output.startsWith(QLatin1String("pcm:"))) {
        setOption(mpv, "ao", "pcm");
        setOption(mpv, "ao-pcm-file", settings.output.mid(4));
        setOption(mpv, "ao-pcm-waveheader", "yes");
    } else if (!settings.output.isEmpty()) {
        throw PlayerException(PlayerException::engineUnavailable,
                              QStringLiteral("unknown audio output \"%1\" (null or pcm:FILE)").arg(settings.output));
    }
}

void wakeUp(void *context)
{
    // Called on one of mpv's threads: only schedule the drain on the UI thread.
    emit static_cast<MpvAudioBackend *>(context)->eventsWaiting();
}

std::optional<qint64> playlistEntryId(const mpv_node &result)
{
    if (result.format != MPV_FORMAT_NODE_MAP)
        return std::nullopt;
    const mpv_node_list *map = result.u.list;
    for (int i = 0; i < map->num; ++i) {
        if (qstrcmp(map->keys[i], "playlist_entry_id") == 0 && map->values[i].format == MPV_FORMAT_INT64)
            return map->values[i].u.int64;
    }
    return std::nullopt;
}

// The per-file options of an item with a pause: an audio filter chain that adds the silence
// to the item's own audio, so that mpv times it to the sample and the item stays current
// while it is heard. A silent copy of the audio, played after it, makes the pause as long as
// the verse (it follows the speed, as the verse does); the fixed silence comes after the
// speed filter, so that it lasts as asked at every speed. mpv uses the speed filter it finds
// in the chain instead of adding its own. That filter is scaletempo: at speed 1 it passes
// the audio through whole, where scaletempo2 (mpv's own choice) drops about 30 ms of each
// item's audio once it stands in the chain.
QString pauseOptions(const ItemPause &pause)
{
    QStringList chain;
    if (pause.lengthTimes > 0) {
        QString graph = QStringLiteral("asplit=%1[v]").arg(pause.lengthTimes + 1);
        QString copies;
        for (int copy = 0; copy < pause.lengthTimes; ++copy) {
            graph += QStringLiteral("[c%1]").arg(copy);
            copies += QStringLiteral("[s%1]").arg(copy);
        }
        for (int copy = 0; copy < pause.lengthTimes; ++copy)
            graph += QStringLiteral(";[c%1]volume=0[s%1]").arg(copy);
        graph += QStringLiteral(";[v]%1concat=n=%2:v=0:a=1").arg(copies).arg(pause.lengthTimes + 1);
        chain << QStringLiteral("lavfi=[%1]").arg(graph);
    }
    chain << QStringLiteral("scaletempo");
    if (pause.fixedMs > 0)
        chain << QStringLiteral("lavfi=[apad=pad_dur=%1ms]").arg(pause.fixedMs);
    const QString filters = chain.join(u',');
    // The value is quoted by its length, as mpv's option lists allow for values with commas.
    return QStringLiteral("af=%%1%%2").arg(filters.toUtf8().size()).arg(filters);
}

// The loadfile command that appends an item.
QStringList appendCommand(const QString &address, const ItemPause &pause)
{
    QStringList arguments {QString::fromLatin1("loadfile"), address, QString::fromLatin1("append")};
    if (!pause.none())
        arguments << pauseOptions(pause);
    return arguments;
}

} // namespace

MpvAudioBackend::MpvAudioBackend(const Settings &settings)
    : _fetcher(std::make_unique<VerseFetcher>(
        VerseFetcher::Settings {settings.caFile, settings.cacheFolder, settings.cacheLimitBytes}))
{
    // libmpv parses numbers with the C library and needs the "C" convention for them, whatever
    // locale the application set from the environment.
    std::setlocale(LC_NUMERIC, "C");
    _mpv = mpv_create();
    if (!_mpv)
        throw PlayerException(PlayerException::engineUnavailable, QStringLiteral("libmpv could not be created"));
    try {
        configure(_mpv, settings);
        const int status = mpv_initialize(_mpv);
        if (status < 0)
            throw PlayerException(
                PlayerException::engineUnavailable,
                QStringLiteral("libmpv could not start: %1").arg(QLatin1String(mpv_error_string(status))));
        registerVerseStreams(_mpv, *_fetcher);
    } catch (...) {
        mpv_terminate_destroy(_mpv);
        _mpv = nullptr;
        throw;
    }
    mpv_request_log_messages(_mpv, "warn");
    mpv_observe_property(_mpv, 0, "paused-for-cache", MPV_FORMAT_FLAG);
    mpv_observe_property(_mpv, 0, "audio-pts", MPV_FORMAT_DOUBLE);
    mpv_observe_property(_mpv, 0, "duration", MPV_FORMAT_DOUBLE);
    connect(this, &MpvAudioBackend::eventsWaiting, this, &MpvAudioBackend::drainEvents, Qt::QueuedConnection);
    mpv_set_wakeup_callback(_mpv, wakeUp, this);
    _clock.start();
    _noticeTimer.setSingleShot(true);
    connect(&_noticeTimer, &QTimer::timeout, this, &MpvAudioBackend::deliverNotices);
}

MpvAudioBackend::~MpvAudioBackend()
{
    _releasing.waitForFinished();
    if (_mpv) {
        mpv_set_wakeup_callback(_mpv, nullptr, nullptr);
        mpv_terminate_destroy(_mpv);
        _mpv = nullptr;
    }
    _destroyed = true;
    abandonRequests();
}

QCoro::Task<> MpvAudioBackend::append(QList<PlaylistItem> items)
{
    std::vector<QCoro::Task<>> loads;
    for (const auto &item : items) {
        loads.push_back(command(appendCommand(engineAddress(item), item.pause), {.appendedItem = item.id}));
        ++_queueLength;
    }
    for (auto &load : loads)
        co_await load;
}

QCoro::Task<> MpvAudioBackend::insert(int index, PlaylistItem item)
{
    // mpv 0.35 appends only; the new last entry is then moved in front of the entry at index.
    const int appendedAt = _queueLength++;
    auto load = command(appendCommand(engineAddress(item), item.pause), {.appendedItem = item.id});
    if (index == appendedAt) {
        co_await load;
        co_return;
    }
    auto move = command({QString::fromLatin1("playlist-move"), QString::number(appendedAt), QString::number(index)});
    co_await load;
    co_await move;
}

QCoro::Task<> MpvAudioBackend::remove(int index)
{
    --_queueLength;
    auto removal = command({QString::fromLatin1("playlist-remove"), QString::number(index)});
    co_await removal;
}

QCoro::Task<> MpvAudioBackend::clear()
{
    // Without "keep-playlist", stop also empties the playlist.
    _queueLength = 0;
    _itemOfEntry.clear();
    _fetcher->forgetReaders();
    auto stop = command({QString::fromLatin1("stop")}, {.replacesPlayback = true});
    co_await stop;
}

QCoro::Task<> MpvAudioBackend::load(int index, bool paused)
{
    auto pause = setPause(paused);
    auto open =
        command({QString::fromLatin1("playlist-play-index"), QString::number(index)}, {.replacesPlayback = true});
    co_await pause;
    co_await open;
}

QCoro::Task<> MpvAudioBackend::setPaused(bool paused)
{
    co_await setPause(paused);
}

QCoro::Task<> MpvAudioBackend::unload()
{
    auto stop =
        command({QString::fromLatin1("stop"), QString::fromLatin1("keep-playlist")}, {.replacesPlayback = true});
    co_await stop;
}

QCoro::Task<> MpvAudioBackend::shutdown()
{
    mpv_handle *mpv = std::exchange(_mpv, nullptr);
    if (!mpv)
        co_return;
    mpv_set_wakeup_callback(mpv, nullptr, nullptr);
    _noticeTimer.stop();
    _notices.clear();
    // Requests still waiting are abandoned with the engine; their callers go on as if done.
    abandonRequests();
    // At the program's end this engine is never destroyed (no event loop resumes this
    // coroutine), and the application waits for the work of its threads: a listing of a
    // large verse cache would hold the quit for as long as it takes.
    _fetcher->cache().stopIndexing();
    // Stopping mpv may wait for network reads to give up: keep it off the UI thread.
    co_await QtConcurrent::run([mpv] { mpv_terminate_destroy(mpv); });
}

QCoro::Task<> MpvAudioBackend::setVolume(double volume)
{
    co_await setNumber("volume", volume * 100.0);
}

QCoro::Task<> MpvAudioBackend::setSpeed(double speed)
{
    _speed = speed;
    co_await setNumber("speed", speed);
}

std::optional<qint64> MpvAudioBackend::positionMs() const
{
    if (!_heardSeconds)
        return std::nullopt;
    return qint64(std::max(0.0, *_heardSeconds) * 1000.0);
}

std::optional<qint64> MpvAudioBackend::durationMs() const
{
    if (!_durationSeconds)
        return std::nullopt;
    return qint64(*_durationSeconds * 1000.0);
}

void MpvAudioBackend::engineEnded()
{
    mpv_handle *mpv = std::exchange(_mpv, nullptr);
    mpv_set_wakeup_callback(mpv, nullptr, nullptr);
    _releasing = QtConcurrent::run([mpv] { mpv_destroy(mpv); });
    abandonRequests();
    dropHeldNotices();
    if (_openingItem)
        failed(_openingItem, MPV_ERROR_GENERIC,
               PlaybackFailure {PlaybackFailureKind::engineUnavailable, QStringLiteral("the audio engine ended")});
}

QString MpvAudioBackend::engineAddress(const PlaylistItem &item)
{
    const QString scheme = item.url.scheme();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return item.url.toString(QUrl::FullyEncoded);
    _fetcher->name(item.id, item.url);
    return verseStreamUri(item.id);
}

QCoro::Task<> MpvAudioBackend::command(QStringList arguments, CommandRole role)
{
    if (!_mpv)
        throw ObjectGone {}; // the engine was shut down
    Outgoing request;
    for (const auto &argument : arguments)
        request.arguments.push_back(argument.toUtf8());

    const quint64 id = newRequest();
    request.ids.push_back(id);
    if (role.appendedItem)
        _itemOfLoadRequest.insert(id, role.appendedItem);
    if (role.replacesPlayback) {
        _playbackRequests.insert(id);
        dropHeldNotices();
    }
    send(std::move(request));
    QStringList shown;
    for (const QString &argument : arguments)
        shown << withoutCredentials(argument);
    auto reply = awaitReply(id, shown.join(QLatin1Char(' ')));
    co_await reply;
}

QCoro::Task<> MpvAudioBackend::command(QStringList arguments)
{
    return command(std::move(arguments), CommandRole {});
}

QCoro::Task<> MpvAudioBackend::setPause(bool paused)
{
    if (!_mpv)
        throw ObjectGone {}; // the engine was shut down
    const quint64 id = newRequest();
    send(Outgoing {.ids = {id}, .paused = paused});
    auto reply = awaitReply(id, QStringLiteral("set pause"));
    co_await reply;
}

QCoro::Task<> MpvAudioBackend::setNumber(const char *name, double value)
{
    // Through the command queue, in order with the other requests.
    return command({QStringLiteral("set"), QString::fromLatin1(name), QString::number(value, 'g', 17)});
}

void MpvAudioBackend::send(Outgoing request)
{
    if (!_waiting.empty()) {
        // The last value of the pause flag wins over those still waiting before it, when no
        // other request waits between them.
        Outgoing &last = _waiting.back();
        if (last.arguments.empty() && request.arguments.empty()) {
            last.paused = request.paused;
            last.ids.insert(last.ids.end(), request.ids.begin(), request.ids.end());
            return;
        }
        _waiting.push_back(std::move(request));
        return;
    }
    _waiting.push_back(std::move(request));
    sendWaiting();
}

void MpvAudioBackend::sendWaiting()
{
    while (_mpv && !_waiting.empty() && _inFlight < kMostInFlight) {
        const int status = submit(_waiting.front());
        if (status == MPV_ERROR_EVENT_QUEUE_FULL)
            return; // sent again once events are drained
        Outgoing sent = std::move(_waiting.front());
        _waiting.pop_front();
        const quint64 id = sent.ids.front();
        if (sent.ids.size() > 1)
            _sharers.insert(id, std::vector<quint64>(sent.ids.begin() + 1, sent.ids.end()));
        if (status < 0) {
            completeRequest(id, status);
            continue;
        }
        ++_inFlight;
    }
}

int MpvAudioBackend::submit(const Outgoing &request)
{
    const quint64 id = request.ids.front();
    if (request.arguments.empty()) {
        int flag = request.paused ? 1 : 0;
        return mpv_set_property_async(_mpv, id, "pause", MPV_FORMAT_FLAG, &flag);
    }
    std::vector<const char *> pointers;
    for (const auto &argument : request.arguments)
        pointers.push_back(argument.constData());
    pointers.push_back(nullptr);
    return mpv_command_async(_mpv, id, pointers.data());
}

QCoro::Task<> MpvAudioBackend::awaitReply(quint64 id, QString what)
{
    const int status = co_await ReplyAwaiter(this, id);
    if (status < 0)
        throw PlayerException(
            PlayerException::engineFailure,
            QStringLiteral("mpv refused \"%1\": %2").arg(what, QLatin1String(mpv_error_string(status))));
}

quint64 MpvAudioBackend::newRequest()
{
    const quint64 id = ++_lastRequest;
    _requests.insert(id, Request {});
    return id;
}

bool MpvAudioBackend::ReplyAwaiter::await_ready() const
{
    return _backend->_requests.value(_id).status.has_value();
}

void MpvAudioBackend::ReplyAwaiter::await_suspend(std::coroutine_handle<> waiter)
{
    _backend->_requests[_id].waiter = waiter;
}

int MpvAudioBackend::ReplyAwaiter::await_resume()
{
    const int status = _backend->_requests.take(_id).status.value_or(0);
    if (_backend->_destroyed)
        throw ObjectGone {};
    return status;
}

void MpvAudioBackend::abandonRequests()
{
    _waiting.clear();
    _inFlight = 0;
    const QList<quint64> waiting = _requests.keys();
    for (quint64 id : waiting)
        completeRequest(id, 0);
}

void MpvAudioBackend::completeRequest(quint64 id, int status)
{
    for (quint64 sharer : _sharers.take(id))
        completeRequest(sharer, status);
    _playbackRequests.remove(id);
    _itemOfLoadRequest.remove(id);
    auto found = _requests.find(id);
    if (found == _requests.end())
        return;
    found->status = status;
    if (auto waiter = std::exchange(found->waiter, nullptr))
        waiter.resume();
}

void MpvAudioBackend::replied(quint64 id, int status)
{
    if (_inFlight > 0)
        --_inFlight;
    completeRequest(id, status);
}

void MpvAudioBackend::drainEvents()
{
    // mpv hands out its log lines only once no event is waiting, so the lines that explain an
    // event come after it: the notices go out after the drain.
    while (_mpv) {
        const mpv_event *event = mpv_wait_event(_mpv, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
    sendWaiting();
    deliverNotices();
}

void MpvAudioBackend::deliverNotices()
{
    // In order; a failure waits for its explanation, and the notices after it wait too.
    while (!_notices.empty()) {
        const qint64 wait = _notices.front().dueMs - _clock.elapsed();
        if (wait > 0) {
            _noticeTimer.start(int(wait));
            return;
        }
        const Notice notice = _notices.front();
        _notices.erase(_notices.begin());
        switch (notice.kind) {
            case Notice::started:
                emit itemStarted(notice.item);
                break;
            case Notice::ended:
                emit itemEnded(notice.item);
                break;
            case Notice::failed:
                emit itemFailed(notice.item, notice.cause.value_or(failureCause(notice.error)));
                break;
            case Notice::bufferingChanged:
                emit bufferingChanged(notice.buffering);
                break;
        }
    }
}

void MpvAudioBackend::handleEvent(const mpv_event &event)
{
    switch (event.event_id) {
        case MPV_EVENT_COMMAND_REPLY: {
            const quint64 item = _itemOfLoadRequest.take(event.reply_userdata);
            if (item && event.error >= 0) {
                if (auto entry = playlistEntryId(static_cast<mpv_event_command *>(event.data)->result))
                    _itemOfEntry.insert(*entry, item);
            }
            replied(event.reply_userdata, event.error);
            break;
        }
        case MPV_EVENT_SET_PROPERTY_REPLY:
            replied(event.reply_userdata, event.error);
            break;
        case MPV_EVENT_START_FILE:
            _openingItem = _itemOfEntry.value(static_cast<mpv_event_start_file *>(event.data)->playlist_entry_id);
            break;
        case MPV_EVENT_FILE_LOADED:
            if (_openingItem && _playbackRequests.isEmpty())
                _notices.push_back(held({.kind = Notice::started, .item = _openingItem}));
            break;
        case MPV_EVENT_IDLE:
            // Nothing follows the last item: the output has played it to its end.
            releaseHeldNotices();
            break;
        case MPV_EVENT_END_FILE: {
            const auto *end = static_cast<mpv_event_end_file *>(event.data);
            const quint64 item = _playbackRequests.isEmpty() ? _itemOfEntry.value(end->playlist_entry_id) : 0;
            if (!item)
                break;
            // A file whose transfer failed ends early, and mpv may take that for its end.
            const std::optional<PlaybackFailure> transferFailure = _fetcher->takeFailure(item);
            if (transferFailure && end->reason != MPV_END_FILE_REASON_STOP)
                failed(item, MPV_ERROR_LOADING_FAILED, transferFailure);
            else if (end->reason == MPV_END_FILE_REASON_EOF)
                _notices.push_back(held({.kind = Notice::ended, .item = item}));
            else if (end->reason == MPV_END_FILE_REASON_ERROR) {
                if (failureCause(end->error).kind == PlaybackFailureKind::unplayable)
                    _fetcher->dropUndecodable(item);
                failed(item, end->error);
            }
            break;
        }
        case MPV_EVENT_SHUTDOWN:
            engineEnded();
            break;
        case MPV_EVENT_LOG_MESSAGE: {
            const auto *message = static_cast<mpv_event_log_message *>(event.data);
            const QString text = QString::fromUtf8(message->text).trimmed();
            _recentLogLines << QStringLiteral("%1: %2").arg(QString::fromUtf8(message->prefix), text);
            while (_recentLogLines.size() > quotedLogLines)
                _recentLogLines.removeFirst();
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto *property = static_cast<mpv_event_property *>(event.data);
            if (property->format == MPV_FORMAT_FLAG && qstrcmp(property->name, "paused-for-cache") == 0)
                _notices.push_back(
                    {.kind = Notice::bufferingChanged, .buffering = *static_cast<int *>(property->data) != 0});
            else if (qstrcmp(property->name, "audio-pts") == 0) {
                _heardSeconds.reset();
                if (property->format == MPV_FORMAT_DOUBLE) {
                    _heardSeconds = *static_cast<double *>(property->data);
                    heardAt(*_heardSeconds);
                }
            } else if (qstrcmp(property->name, "duration") == 0) {
                _durationSeconds.reset();
                if (property->format == MPV_FORMAT_DOUBLE)
                    _durationSeconds = *static_cast<double *>(property->data);
            }
            break;
        }
        default:
            break;
    }
}

MpvAudioBackend::Notice MpvAudioBackend::held(Notice notice) const
{
    notice.awaitingOutput = true;
    notice.dueMs = _clock.elapsed() + longestOutputDelayMs;
    return notice;
}

void MpvAudioBackend::heardAt(double position)
{
    // The position is that of the file mpv decodes now: the one whose start the last held
    // started notice tells. Without such a notice the position dates nothing held.
    const auto isHeldStart = [](const Notice &notice) {
        return notice.awaitingOutput && notice.kind == Notice::started;
    };
    const auto lastStart = std::find_if(_notices.rbegin(), _notices.rend(), isHeldStart);
    if (lastStart == _notices.rend())
        return;
    const auto latestStart = std::prev(lastStart.base());
    // That switch also holds the end of the file before it, just ahead of its start.
    auto latestSwitch = latestStart;
    if (latestSwitch != _notices.begin() && std::prev(latestSwitch)->awaitingOutput
        && std::prev(latestSwitch)->kind == Notice::ended)
        --latestSwitch;

    // The position is in the file's own time: at another speed its distance from the start
    // takes that much less or more time to be heard.
    const qint64 heardMs = _clock.elapsed() + qint64(std::max(0.0, -position) / _speed * 1000.0);
    for (auto notice = _notices.begin(); notice <= latestStart; ++notice) {
        if (!notice->awaitingOutput)
            continue;
        notice->awaitingOutput = false;
        // Switches mpv decoded before the output's position could date them (items shorter
        // than the output's buffer) are heard before this one: they are told now.
        notice->dueMs = notice < latestSwitch ? 0 : heardMs;
    }
}

void MpvAudioBackend::releaseHeldNotices()
{
    for (Notice &notice : _notices) {
        if (notice.awaitingOutput) {
            notice.awaitingOutput = false;
            notice.dueMs = 0;
        }
    }
}

void MpvAudioBackend::dropHeldNotices()
{
    std::erase_if(_notices, [](const Notice &notice) { return notice.awaitingOutput; });
}

void MpvAudioBackend::failed(quint64 item, int error, std::optional<PlaybackFailure> cause)
{
    // mpv would go on to the next entry; the failed item's player stops there instead. The
    // switch to it, held for the output, is told first.
    releaseHeldNotices();
    runDetached(command({QStringLiteral("stop"), QStringLiteral("keep-playlist")}, {.replacesPlayback = true}),
                QStringLiteral("stopping after a failed audio item"));
    _notices.push_back({.kind = Notice::failed,
                        .item = item,
                        .error = error,
                        .dueMs = _clock.elapsed() + failureExplanationMs,
                        .cause = std::move(cause)});
}

PlaybackFailure MpvAudioBackend::failureCause(int error) const
{
    QString cause = QString::fromUtf8(mpv_error_string(error));
    if (!_recentLogLines.isEmpty())
        cause += QStringLiteral(" (%1)").arg(_recentLogLines.join(QStringLiteral("; ")));
    PlaybackFailureKind kind = PlaybackFailureKind::other;
    switch (error) {
        case MPV_ERROR_AO_INIT_FAILED:
            kind = PlaybackFailureKind::soundOutput;
            break;
        case MPV_ERROR_LOADING_FAILED:
        case MPV_ERROR_UNKNOWN_FORMAT:
        case MPV_ERROR_NOTHING_TO_PLAY:
            kind = PlaybackFailureKind::unplayable;
            break;
        default:
            break;
    }
    // mpv's lines quote the address they failed to open as it was given.
    return {kind, textWithoutCredentials(cause)};
}

} // namespace lumara
