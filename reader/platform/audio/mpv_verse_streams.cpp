#include "reader/platform/audio/mpv_verse_streams.h"

#include "reader/platform/audio/player_exception.h"
#include "reader/platform/audio/verse_fetcher.h"

#include <mpv/client.h>
#include <mpv/stream_cb.h>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <memory>

namespace lumara {

namespace {

const QString kScheme = QStringLiteral("lumara-verse");
const QString kPrefix = kScheme + QStringLiteral("://");

// One open stream: a reader of a transfer at its own position.
struct VerseStream {
    std::shared_ptr<VerseTransfer> transfer;
    qint64 position = 0;
    std::atomic<bool> cancelled = false;
};

// The open streams by number; mpv holds the number as the stream's cookie. libmpv may call
// cancel from its core thread while the stream closes on the demuxer's thread, and even just
// after close returned (its cancel hook is unlinked only when the stream is freed): a cookie
// that named the object itself would then be a freed pointer. A number that is never given
// twice finds nothing once the stream is closed, and a call that found the stream holds it
// until it returns.
class OpenStreams {
public:
    void *add(std::shared_ptr<VerseStream> stream)
    {
        const QMutexLocker lock(&_mutex);
        const quintptr number = ++_last;
        _streams.insert(number, std::move(stream));
        return reinterpret_cast<void *>(number);
    }

    std::shared_ptr<VerseStream> find(void *cookie)
    {
        const QMutexLocker lock(&_mutex);
        return _streams.value(reinterpret_cast<quintptr>(cookie));
    }

    std::shared_ptr<VerseStream> take(void *cookie)
    {
        const QMutexLocker lock(&_mutex);
        return _streams.take(reinterpret_cast<quintptr>(cookie));
    }

private:
    QMutex _mutex;
    QHash<quintptr, std::shared_ptr<VerseStream>> _streams;
    quintptr _last = 0;
};

OpenStreams &openStreams()
{
    static OpenStreams streams;
    return streams;
}

int64_t readStream(void *cookie, char *buffer, uint64_t size)
{
    const std::shared_ptr<VerseStream> stream = openStreams().find(cookie);
    if (!stream)
        return -1;
    const qint64 count = stream->transfer->read(buffer, stream->position, qint64(size), stream->cancelled);
    if (count > 0)
        stream->position += count;
    return count;
}

int64_t seekStream(void *cookie, int64_t offset)
{
    const std::shared_ptr<VerseStream> stream = openStreams().find(cookie);
    if (!stream || offset < 0)
        return MPV_ERROR_GENERIC;
    // Reads past what has arrived wait for it; past the end they find the end.
    stream->position = offset;
    return offset;
}

int64_t sizeOfStream(void *cookie)
{
    const std::shared_ptr<VerseStream> stream = openStreams().find(cookie);
    if (!stream)
        return MPV_ERROR_UNSUPPORTED;
    const std::optional<qint64> size = stream->transfer->totalSize(stream->cancelled);
    return size ? *size : int64_t(MPV_ERROR_UNSUPPORTED);
}

void closeStream(void *cookie)
{
    // The stream ends here, or when a cancel that found it meanwhile returns.
    openStreams().take(cookie);
}

void cancelStream(void *cookie)
{
    const std::shared_ptr<VerseStream> stream = openStreams().find(cookie);
    if (!stream)
        return; // closed already
    stream->cancelled = true;
    stream->transfer->wakeReaders();
}

int openStream(void *userData, char *uri, mpv_stream_cb_info *info)
{
    const std::optional<quint64> reader = readerOfVerseStream(QString::fromUtf8(uri));
    std::shared_ptr<VerseTransfer> transfer =
        reader ? static_cast<VerseFetcher *>(userData)->openNamed(*reader) : nullptr;
    if (!transfer)
        return MPV_ERROR_LOADING_FAILED;
    auto stream = std::make_shared<VerseStream>();
    stream->transfer = std::move(transfer);
    info->cookie = openStreams().add(std::move(stream));
    info->read_fn = readStream;
    info->seek_fn = seekStream;
    info->size_fn = sizeOfStream;
    info->close_fn = closeStream;
    info->cancel_fn = cancelStream;
    return 0;
}

} // namespace

void registerVerseStreams(mpv_handle *mpv, VerseFetcher &fetcher)
{
    const int status = mpv_stream_cb_add_ro(mpv, kScheme.toLatin1().constData(), &fetcher, openStream);
    if (status < 0)
        throw PlayerException(
            PlayerException::engineUnavailable,
            QStringLiteral("libmpv refused the verse streams: %1").arg(QLatin1String(mpv_error_string(status))));
}

QString verseStreamUri(quint64 reader)
{
    return kPrefix + QString::number(reader);
}

std::optional<quint64> readerOfVerseStream(const QString &uri)
{
    if (!uri.startsWith(kPrefix))
        return std::nullopt;
    bool numeric = false;
    const quint64 reader = uri.mid(kPrefix.size()).toULongLong(&numeric);
    return numeric ? std::optional(reader) : std::nullopt;
}

} // namespace lumara
