/*
 * Reads text files on the thread pool and hands them out as decoded strings from a cache. A read
 * carries its bytes or its error back in a FileRead; readText then decodes and caches the text on
 * the thread that asked, so the cache needs no lock.
 */
#include "reader/platform/asset_reader.h"

#include "reader/platform/reader_error.h"

#include <QCoro/QCoroSignal>
#include <QFutureWatcher>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

namespace lumara {

namespace {

struct FileRead {
    std::optional<QByteArray> bytes;
    QString error;
};

FileRead readWholeFile(const QString &absolutePath)
{
    QFile file(absolutePath);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, file.errorString()};
    QByteArray bytes = file.readAll();
    // readAll reports a failure only through error(), so a read that breaks off is told apart from
    // a short or empty file here.
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, file.errorString()};
    return {std::move(bytes), {}};
}

} // namespace

QString decodeUtf8(const QByteArray &bytes, const QString &what)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw FormatError(QStringLiteral("%1 is not valid UTF-8").arg(what));
    return text;
}

AssetReader::AssetReader(QString assetsFolder) : _folder(std::move(assetsFolder))
{
}

QString AssetReader::absolutePath(const QString &path) const
{
    return QDir(_folder).filePath(path);
}

const QString *AssetReader::cached(const QString &path) const
{
    // The pointer leads into the hash and may dangle after a later insert, so readText copies the
    // text at once.
    const auto found = _cache.constFind(path);
    return found == _cache.constEnd() ? nullptr : &found.value();
}

QCoro::Task<QString> AssetReader::readText(QString path)
{
    if (const QString *text = cached(path))
        co_return *text;

    // The file is read on the thread pool; the text is always delivered from the event loop,
    // so a reader of an uncached asset lets other handlers run in between, however fast the
    // read was.
    const Lifetime::Watch alive = _lifetime.watch();
    QFutureWatcher<FileRead> watcher;
    watcher.setFuture(QtConcurrent::run(readWholeFile, absolutePath(path)));
    co_await qCoro(&watcher, &QFutureWatcherBase::finished);
    // The reader may have gone during the wait, so this stands before the first use of its members
    // afterwards.
    alive.ensureAlive();
    const FileRead read = watcher.result();
    const QString file = absolutePath(path);
    if (!read.bytes)
        throw AssetError(QStringLiteral("cannot read asset %1 (%2): %3").arg(path, file, read.error));
    QString text = decodeUtf8(*read.bytes, QStringLiteral("asset %1").arg(path));
    // Only a text that decoded is cached; after a failure the next request reads the file again.
    // Two requests that overlap both read it.
    _cache.insert(path, text);
    co_return text;
}

} // namespace lumara
