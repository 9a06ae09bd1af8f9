#pragma once

#include "reader/platform/audio/playback_failure.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QWaitCondition>
#include <atomic>
#include <optional>

namespace lumara {

// The content of one verse file as it arrives, shared between the download that fills it and
// the audio engine's reader that waits for it on a thread of its own.
class VerseTransfer {
public:
    // Reads up to `size` bytes at `offset` into `buffer`, waiting until they have arrived.
    // Returns the number of bytes read, 0 at the end of a complete file, or -1 when the
    // transfer failed or `cancelled` was set (see wakeReaders()).
    qint64 read(char *buffer, qint64 offset, qint64 size, const std::atomic<bool> &cancelled);
    // The whole length once known (waits for the reply's headers); nullopt when the server
    // does not say it, the transfer failed or `cancelled` was set.
    std::optional<qint64> totalSize(const std::atomic<bool> &cancelled);
    // Wakes every waiting reader to look at its cancellation flag again.
    void wakeReaders();

    // The download's side.
    void setTotalSize(std::optional<qint64> size);
    void append(const QByteArray &data);
    void complete();
    void fail(PlaybackFailureKind kind, const QString &cause);

    // Snapshot for the download and tests.
    qint64 receivedSize() const;
    bool isComplete() const;
    // The cause of a failure, and the failure with its kind.
    std::optional<QString> failure() const;
    std::optional<PlaybackFailure> typedFailure() const;
    QByteArray content() const;

private:
    mutable QMutex _mutex;
    QWaitCondition _changed;
    QByteArray _data;
    std::optional<qint64> _total;
    bool _headersKnown = false;
    bool _complete = false;
    std::optional<PlaybackFailure> _failure;
};

} // namespace lumara
