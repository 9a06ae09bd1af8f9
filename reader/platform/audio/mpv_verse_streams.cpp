#include "reader/platform/audio/mpv_verse_streams.h"

#include "reader/platform/audio/player_exception.h"
#include "reader/platform/audio/verse_fetcher.h"

#include <mpv/client.h>
#include <mpv/stream_cb.h>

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

int64_t readStream(void *cookie, char *buffer, uint64_t size)
{
    auto *stream = static_cast<VerseStream *>(cookie);
    const qint64 count = stream->transfer->read(buffer, stream->position, qint64(size), stream->cancelled);
    if (count > 0)
        stream->position += count;
    return count;
}

int64_t seekStream(void *cookie, int64_t offset)
{
    auto *stream = static_cast<VerseStream *>(cookie);
    if (offset < 0)
        return MPV_ERROR_GENERIC;
    // Reads past what has arrived wait for it; past the end they find the end.
    stream->position = offset;
    return offset;
}

int64_t sizeOfStream(void *cookie)
{
    auto *stream = static_cast<VerseStream *>(cookie);
    const std::optional<qint64> size = stream->transfer->totalSize(stream->cancelled);
    return size ? *size : int64_t(MPV_ERROR_UNSUPPORTED);
}

void closeStream(void *cookie)
{
    delete static_cast<VerseStream *>(cookie);
}

void cancelStream(void *cookie)
{
    auto *stream = static_cast<VerseStream *>(cookie);
    stream->cancelled = true;
    stream->transfer->wakeReaders();
}

int openStream(void *userData, char *uri, mpv_stream_cb_info *info)
{
    const std::optional<VerseStreamName> name = parseVerseStreamUri(QString::fromUtf8(uri));
    if (!name)
        return MPV_ERROR_LOADING_FAILED;
    auto *stream = new VerseStream;
    stream->transfer = static_cast<VerseFetcher *>(userData)->open(name->address, name->reader);
    info->cookie = stream;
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

QString verseStreamUri(const QUrl &address, quint64 reader)
{
    return kPrefix + QString::number(reader) + QLatin1Char('/')
        + QString::fromLatin1(QUrl::toPercentEncoding(address.toString(QUrl::FullyEncoded)));
}

std::optional<VerseStreamName> parseVerseStreamUri(const QString &uri)
{
    if (!uri.startsWith(kPrefix))
        return std::nullopt;
    const QString rest = uri.mid(kPrefix.size());
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    bool numeric = false;
    const quint64 reader = rest.left(slash).toULongLong(&numeric);
    if (slash < 0 || !numeric)
        return std::nullopt;
    const QUrl address(QUrl::fromPercentEncoding(rest.mid(slash + 1).toLatin1()), QUrl::StrictMode);
    if (!address.isValid())
        return std::nullopt;
    return VerseStreamName {address, reader};
}

} // namespace lumara
