/*
 * Packs and unpacks whole byte arrays in memory with zlib. Compression takes a single call into a
 * buffer sized beforehand, while decompression, whose output size is not known, goes chunk by
 * chunk.
 */
#include "tools/typeset/gzip_compression.h"

#include "tools/typeset/typeset_error.h"

#include <zlib.h>

namespace lumara::typeset {

namespace {

// zlib's window size, plus 16 for a gzip header and trailer instead of zlib's own.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kMemoryLevel = 8;

} // namespace

QByteArray gzipCompressed(const QByteArray &data)
{
    z_stream stream {};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY)
        != Z_OK)
        throw TypesetError(QStringLiteral("cannot start compressing"));
    // deflateBound() gives the most the output can take, so one deflate() with Z_FINISH is enough
    // and any result but Z_STREAM_END is a failure.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const auto written = qsizetype(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw TypesetError(QStringLiteral("compressing failed (zlib %1)").arg(result));
    out.truncate(written);
    return out;
}

QByteArray gzipDecompressed(const QByteArray &data)
{
    // These two bytes open every gzip stream; shorter or empty data passes through as well.
    if (!data.startsWith("\x1f\x8b"))
        return data;
    z_stream stream {};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK)
        throw TypesetError(QStringLiteral("cannot start decompressing"));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    QByteArray out;
    char chunk[64 * 1024];
    int result = Z_OK;
    // Input cut short ends the loop too: inflate() returns Z_BUF_ERROR once it can make no
    // progress, and that throws below.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
    }
    // Comes before the check so that zlib's state is freed on failure too.
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw TypesetError(QStringLiteral("broken gzip data (zlib %1)").arg(result));
    return out;
}

} // namespace lumara::typeset
