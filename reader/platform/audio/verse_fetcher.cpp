/*
 * Hands out transfers by address, filled at once from a kept or cached file, or else over time by
 * a download on a separate thread. open() runs on the caller's thread and only queues
 * startDownload(); the downloads, their signals and the storing in the cache run on _thread.
 * _mutex guards the three hash maps; an entry in _downloads lets later readers join a running
 * download until downloadEnded() removes it.
 */
#include "reader/platform/audio/verse_fetcher.h"

#include "reader/platform/audio/verse_download.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QSslCertificate>

namespace lumara {

VerseFetcher::VerseFetcher(const Settings &settings)
    : _kept(settings.keptRoot),
      _cache(settings.cacheFolder, settings.cacheLimitBytes), _limits {settings.stallMs, settings.slowWindowMs},
      _tls(QSslConfiguration::defaultConfiguration())
{
    if (!settings.caFile.isEmpty())
        _tls.addCaCertificates(QSslCertificate::fromPath(settings.caFile));
    _tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    _thread.setObjectName(QStringLiteral("verse downloads"));
    _context = new QObject;
    _network = new QNetworkAccessManager(_context);
    // Moving the context takes its child, the network manager, along. When the thread finishes,
    // deleting the context also deletes the manager and any downloads still running.
    _context->moveToThread(&_thread);
    QObject::connect(&_thread, &QThread::finished, _context, &QObject::deleteLater);
    _thread.start();
}

VerseFetcher::~VerseFetcher()
{
    // Downloads use _tls and `this`, so the thread must stop before the members go. The mutex is
    // not held while waiting, because downloadEnded() may need it to let the thread finish.
    _thread.quit();
    _thread.wait();
    // Readers still waiting learn that nothing more comes.
    const QMutexLocker lock(&_mutex);
    for (const auto &transfer : std::as_const(_downloads))
        transfer->fail(PlaybackFailureKind::other, QStringLiteral("the audio engine was closed"));
}

std::shared_ptr<VerseTransfer> VerseFetcher::open(const QUrl &address, quint64 reader)
{
    std::shared_ptr<VerseTransfer> transfer;
    // Looked up before locking, so that reading a file does not hold up other callers.
    std::optional<QByteArray> cached = _kept.find(address);
    if (!cached)
        cached = _cache.find(address);
    if (cached) {
        transfer = std::make_shared<VerseTransfer>();
        transfer->setTotalSize(cached->size());
        transfer->append(*cached);
        transfer->complete();
    }
    const QMutexLocker lock(&_mutex);
    if (!transfer)
        transfer = _downloads.value(address);
    // Looking up and inserting under one lock keeps two threads from both starting a download of
    // the same address.
    if (!transfer) {
        transfer = std::make_shared<VerseTransfer>();
        _downloads.insert(address, transfer);
        QMetaObject::invokeMethod(_context, [this, address, transfer] { startDownload(address, transfer); });
    }
    _readers.insert(reader, transfer);
    return transfer;
}

void VerseFetcher::name(quint64 reader, const QUrl &address)
{
    const QMutexLocker lock(&_mutex);
    _names.insert(reader, address);
}

std::shared_ptr<VerseTransfer> VerseFetcher::openNamed(quint64 reader)
{
    // The lock ends with the block: open() takes the same mutex, which is not recursive.
    QUrl address;
    {
        const QMutexLocker lock(&_mutex);
        address = _names.value(reader);
    }
    return address.isEmpty() ? nullptr : open(address, reader);
}

std::optional<PlaybackFailure> VerseFetcher::takeFailure(quint64 reader)
{
    const QMutexLocker lock(&_mutex);
    // Taken out even while the transfer is still running; a second call for the reader then gives
    // nullopt.
    const std::shared_ptr<VerseTransfer> transfer = _readers.take(reader);
    return transfer ? transfer->typedFailure() : std::nullopt;
}

void VerseFetcher::dropUndecodable(quint64 reader)
{
    QUrl address;
    {
        const QMutexLocker lock(&_mutex);
        address = _names.value(reader);
    }
    if (!address.isEmpty())
        _cache.remove(address);
}

void VerseFetcher::forgetReaders()
{
    const QMutexLocker lock(&_mutex);
    // Running downloads go on, since _downloads and the download itself hold their transfers too.
    _readers.clear();
    _names.clear();
}

void VerseFetcher::startDownload(const QUrl &address, const std::shared_ptr<VerseTransfer> &transfer)
{
    // On the downloads' thread; the download deletes itself when it ends.
    auto *download = new VerseDownload(address, transfer, *_network, _tls, _limits);
    download->setParent(_context);
    // Direct: the file is in the cache before the transfer is marked complete.
    QObject::connect(
        download, &VerseDownload::fileReceived, _context,
        [this, address](const QByteArray &content) { _cache.store(address, content); }, Qt::DirectConnection);
    QObject::connect(
        download, &VerseDownload::ended, _context, [this, address, transfer] { downloadEnded(address, transfer); },
        Qt::DirectConnection);
    download->start();
}

void VerseFetcher::downloadEnded(const QUrl &address, const std::shared_ptr<VerseTransfer> &transfer)
{
    const QMutexLocker lock(&_mutex);
    if (_downloads.value(address) == transfer)
        _downloads.remove(address);
}

} // namespace lumara
