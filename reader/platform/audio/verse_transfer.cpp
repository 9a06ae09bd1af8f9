/*
 * Buffers one file in memory between the code that fills it and readers that block until their
 * bytes are there. Each change of state is made under _mutex and wakes all waiters, which test
 * their conditions again in a loop.
 */
#include "reader/platform/audio/verse_transfer.h"

#include <QMutexLocker>
#include <cstring>

namespace lumara {

qint64 VerseTransfer::read(char *buffer, qint64 offset, qint64 size, const std::atomic<bool> &cancelled)
{
    QMutexLocker lock(&_mutex);
    while (!cancelled && !_failure && !_complete && offset >= _data.size())
        _changed.wait(&_mutex);
    // A failure comes before the data: even bytes that have already arrived are no longer handed
    // out.
    if (cancelled || _failure)
        return -1;
    if (offset >= _data.size())
        return 0;
    // May be less than asked: at offset 900 of 1000 bytes, a request for 400 gets 100.
    const qint64 count = std::min(size, _data.size() - offset);
    std::memcpy(buffer, _data.constData() + offset, size_t(count));
    return count;
}

std::optional<qint64> VerseTransfer::totalSize(const std::atomic<bool> &cancelled)
{
    QMutexLocker lock(&_mutex);
    while (!cancelled && !_failure && !_complete && !_headersKnown)
        _changed.wait(&_mutex);
    if (_complete)
        return _data.size();
    return _failure || cancelled ? std::nullopt : _total;
}

void VerseTransfer::wakeReaders()
{
    // Set the cancellation flag before calling. The lock keeps the wake-up from falling between a
    // reader's test of the flag and its wait.
    const QMutexLocker lock(&_mutex);
    _changed.wakeAll();
}

void VerseTransfer::setTotalSize(std::optional<qint64> size)
{
    const QMutexLocker lock(&_mutex);
    _total = size;
    // Kept apart from _total, where nullopt can also mean that the headers came without a length.
    _headersKnown = true;
    _changed.wakeAll();
}

void VerseTransfer::append(const QByteArray &data)
{
    if (data.isEmpty())
        return;
    const QMutexLocker lock(&_mutex);
    _data += data;
    _changed.wakeAll();
}

void VerseTransfer::complete()
{
    const QMutexLocker lock(&_mutex);
    _complete = true;
    _changed.wakeAll();
}

void VerseTransfer::fail(PlaybackFailureKind kind, const QString &cause)
{
    const QMutexLocker lock(&_mutex);
    if (!_complete)
        _failure = PlaybackFailure {kind, cause};
    _changed.wakeAll();
}

qint64 VerseTransfer::receivedSize() const
{
    const QMutexLocker lock(&_mutex);
    return _data.size();
}

bool VerseTransfer::isComplete() const
{
    const QMutexLocker lock(&_mutex);
    return _complete;
}

std::optional<QString> VerseTransfer::failure() const
{
    const QMutexLocker lock(&_mutex);
    return _failure ? std::optional(_failure->cause) : std::nullopt;
}

std::optional<PlaybackFailure> VerseTransfer::typedFailure() const
{
    const QMutexLocker lock(&_mutex);
    return _failure;
}

QByteArray VerseTransfer::content() const
{
    const QMutexLocker lock(&_mutex);
    return _data;
}

} // namespace lumara
