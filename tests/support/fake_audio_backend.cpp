/*
 * Keeps a queue in memory and the index of its open item, and turns each command into a line of
 * text plus a change to that state. Commands never suspend, so their effect is complete when the
 * call returns. The simulation methods work from the other side: they change the state as an
 * engine would and emit the signal for it. Whatever edits the queue must also adjust the open
 * index, so that it keeps naming the same item.
 */
#include "fake_audio_backend.h"

namespace lumara {

const QStringList &FakeAudioBackend::commands() const
{
    return _commands;
}

const QList<QUrl> &FakeAudioBackend::loadedUrls() const
{
    return _loadedUrls;
}

void FakeAudioBackend::clearRecords()
{
    _commands.clear();
    _loadedUrls.clear();
}

QList<QUrl> FakeAudioBackend::queueUrls() const
{
    QList<QUrl> urls;
    for (const auto &item : _queue)
        urls << item.url;
    return urls;
}

std::optional<int> FakeAudioBackend::openIndex() const
{
    return _open;
}

bool FakeAudioBackend::paused() const
{
    return _paused;
}

void FakeAudioBackend::startCurrent()
{
    if (_open)
        emit itemStarted(_queue.at(*_open).id);
}

void FakeAudioBackend::finishCurrent()
{
    if (!_open)
        return;
    // The id is taken before the index moves, or the signal would name the next item. With three
    // items and 0 open, 1 becomes open and the signal carries the id of 0; after item 2 nothing is
    // open.
    const quint64 finished = _queue.at(*_open).id;
    if (*_open + 1 < _queue.size())
        _open = *_open + 1;
    else
        _open.reset();
    // Emitted last, so a slot that asks for openIndex() already sees the next item.
    emit itemEnded(finished);
}

void FakeAudioBackend::failCurrent(const QString &cause, PlaybackFailureKind kind)
{
    if (!_open)
        return;
    const quint64 failed = _queue.at(*_open).id;
    // The failed item is closed but stays in the queue, and the next one is not opened.
    _open.reset();
    emit itemFailed(failed, {kind, cause});
}

void FakeAudioBackend::setBuffering(bool buffering)
{
    emit bufferingChanged(buffering);
}

void FakeAudioBackend::setHeard(qint64 position, qint64 duration)
{
    _position = position;
    _duration = duration;
}

QCoro::Task<> FakeAudioBackend::append(QList<PlaylistItem> items)
{
    QStringList urls;
    for (const auto &item : items)
        urls << item.url.toString();
    // Trimming removes the space left when the list is empty, which is then recorded as plain
    // "append".
    _commands << QStringLiteral("append %1").arg(urls.join(QLatin1Char(' '))).trimmed();
    _queue.append(items);
    co_return;
}

QCoro::Task<> FakeAudioBackend::insert(int index, PlaylistItem item)
{
    _commands << QStringLiteral("insert %1 %2").arg(index).arg(item.url.toString());
    _queue.insert(index, item);
    // An item put at or before the open one pushes it back. With 1 open, inserting at 1 makes it
    // 2, while inserting at 2 leaves it at 1.
    if (_open && index <= *_open)
        _open = *_open + 1;
    co_return;
}

QCoro::Task<> FakeAudioBackend::remove(int index)
{
    _commands << QStringLiteral("remove %1").arg(index);
    _queue.removeAt(index);
    // Removing an earlier item moves the open one forward, from 2 to 1 for example. Removing the
    // open item itself closes it, and the item that takes its place is not opened.
    if (_open && index < *_open)
        _open = *_open - 1;
    else if (_open && index == *_open)
        _open.reset();
    co_return;
}

QCoro::Task<> FakeAudioBackend::clear()
{
    _commands << QStringLiteral("clear");
    _queue.clear();
    _open.reset();
    co_return;
}

QCoro::Task<> FakeAudioBackend::load(int index, bool paused)
{
    const QUrl url = _queue.at(index).url;
    // The URL and the mode go in through one arg call, so a percent sequence inside the URL cannot
    // be taken for the place of the mode.
    _commands << QStringLiteral("load %1 %2 %3")
                     .arg(index)
                     .arg(url.toString(), paused ? QStringLiteral("paused") : QStringLiteral("playing"));
    _loadedUrls << url;
    _open = index;
    _paused = paused;
    co_return;
}

QCoro::Task<> FakeAudioBackend::setPaused(bool paused)
{
    // Recorded even when the engine is already in that state, so repeated requests show up in the
    // commands.
    _commands << (paused ? QStringLiteral("pause") : QStringLiteral("resume"));
    _paused = paused;
    co_return;
}

QCoro::Task<> FakeAudioBackend::unload()
{
    _commands << QStringLiteral("unload");
    // Only the open item is dropped; the queue stays and can be loaded from again, unlike after
    // clear().
    _open.reset();
    co_return;
}

QCoro::Task<> FakeAudioBackend::shutdown()
{
    _commands << QStringLiteral("shutdown");
    _open.reset();
    co_return;
}

QCoro::Task<> FakeAudioBackend::setVolume(double volume)
{
    // Written in short form: 0.5 gives "volume 0.5" and 1.0 gives "volume 1".
    _commands << QStringLiteral("volume %1").arg(volume);
    _volume = volume;
    co_return;
}

QCoro::Task<> FakeAudioBackend::setSpeed(double speed)
{
    _commands << QStringLiteral("speed %1").arg(speed);
    _speed = speed;
    co_return;
}

std::optional<qint64> FakeAudioBackend::positionMs() const
{
    // The position set by a test outlives the item, and is hidden only while nothing is open. It
    // shows again for the next open item until setHeard replaces it.
    return _open ? _position : std::nullopt;
}

std::optional<qint64> FakeAudioBackend::durationMs() const
{
    return _open ? _duration : std::nullopt;
}

} // namespace lumara
