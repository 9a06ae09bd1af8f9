/*
 * Works through a queue of recitation downloads, several files at a time, and signals progress,
 * failures and the end. add() or the saved queue file fills _items; pump() hands files to
 * startFile() up to the connection limit, and fileEnded() books the outcome and pumps again. Files
 * already on disk and whole are counted without a fetch. Entries of _running point back at their
 * item, so they have to go before it does. The queue file holds what was asked for and no counts:
 * after a restart these are rebuilt by checking the kept files.
 */
#include "reader/platform/audio/recitation_downloads.h"

#include "reader/platform/audio/mp3_frames.h"
#include "reader/platform/audio/size_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSslCertificate>
#include <QTextStream>
#include <algorithm>

namespace lumara {

namespace {

// Milliseconds scheduleProgress() waits, so that data arriving in many small pieces gives one
// signal.
constexpr int kProgressMs = 250;
// Kept files read and checked in one turn of the event loop, so the screen stays live while a
// whole recitation already kept is checked.
constexpr int kChecksPerTurn = 32;
// Room left free on the disk besides what a download needs.
constexpr qint64 kFreeMargin = 16LL * 1000 * 1000;

// A text without the tabs and line ends that separate the queue file's fields.
QString oneField(QString text)
{
    // A tab left in a label would give its line four fields instead of three, and restore() would
    // skip the download.
    return text.replace(QRegularExpression(QStringLiteral("[\\t\\r\\n]")), QStringLiteral(" "));
}

// Reads the whole file into memory to check it. A file that is missing or cannot be opened counts
// as not whole.
bool keptAndWhole(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly) && isWholeMp3(file.readAll());
}

} // namespace

// One queued download with its counts. Between steps, the files before `next` are those kept,
// failed, running or waiting in `again`: with next at 6, for example, 3 kept, 1 failed, 1 running
// and 1 in `again`.
struct RecitationDownloads::Item {
    DownloadRequest request;
    int next = 0;      // the next file of request.files to look at
    QStringList again; // files to fetch before `next`: those stopped partway
    int running = 0;
    int kept = 0;
    int failed = 0;
    qint64 keptBytes = 0;
    qint64 arrivedBytes = 0; // of the files being fetched
    QStringList failures;
    TransferSpeed speed;

    bool hasWork() const { return !again.isEmpty() || next < request.files.size(); }
    bool ended() const { return !hasWork() && running == 0; }
};

// A file being fetched. `item` is not owned; items are held by unique_ptr, so the pointer stays
// good when _items grows or shifts, until that item itself is erased.
struct RecitationDownloads::Running {
    Item *item;
    std::unique_ptr<KeptFileDownload> download;
    qint64 arrived = 0;
};

// _kept is built from _settings.root, so _settings has to be declared before _kept in the class.
RecitationDownloads::RecitationDownloads(Settings settings, QObject *parent)
    : QObject(parent), _settings(std::move(settings)), _kept(_settings.root),
      _tls(QSslConfiguration::defaultConfiguration()), _network(new QNetworkAccessManager(this))
{
    if (!_settings.caFile.isEmpty())
        _tls.addCaCertificates(QSslCertificate::fromPath(_settings.caFile));
    _tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // With a limit of 0, pump() would not start a single file.
    _settings.connections = std::max(1, _settings.connections);
    _progressTimer.setInterval(kProgressMs);
    _progressTimer.setSingleShot(true);
    connect(&_progressTimer, &QTimer::timeout, this, &RecitationDownloads::progressed);
    restore();
    // Started from the event loop, so the owner can connect to the signals before the restored
    // downloads send any.
    if (!_items.empty())
        QTimer::singleShot(0, this, &RecitationDownloads::pump);
}

RecitationDownloads::~RecitationDownloads()
{
    // What is being fetched stays partial, to resume at the next start.
    for (const auto &running : _running)
        running->download->stop();
}

// The bit rate comes from the end of the folder name: "_64kbps" gives 64 * 1000 / 8 = 8000 bytes a
// second, times the mean verse length. A name without a rate counts as 128, or 16000 bytes a
// second.
qint64 RecitationDownloads::estimatedVerseBytes(const QString &serverFolder)
{
    static const QRegularExpression rate(QStringLiteral("_(\\d+)kbps$"));
    const QRegularExpressionMatch match = rate.match(serverFolder);
    const qint64 kilobits = match.hasMatch() ? match.captured(1).toLongLong() : 128;
    return kilobits * 1000 / 8 * kMeanVerseSeconds;
}

// Returns the reason when the download is refused, nullopt once it is queued. Nothing is stored or
// created on disk before the names and the free space have been checked. While paused, the
// download is queued but not started.
std::optional<QString> RecitationDownloads::add(DownloadRequest request)
{
    const QString folder = _kept.folderOf(request.serverFolder);
    if (folder.isEmpty())
        return QStringLiteral("\"%1\" is not a reciter's folder name").arg(request.serverFolder);
    for (const QString &file : std::as_const(request.files)) {
        if (!KeptRecitations::isSafeName(file))
            return QStringLiteral("\"%1\" is not a verse file name").arg(file);
    }
    request.label = oneField(request.label);
    // A repeated name would count twice in the space estimate and could be fetched twice at once
    // to the same path.
    request.files.removeDuplicates();
    const QStringList kept = _kept.keptFiles(request.serverFolder);
    const QSet<QString> keptSet(kept.begin(), kept.end());
    const qint64 missing = std::count_if(request.files.begin(), request.files.end(),
                                         [&](const QString &file) { return !keptSet.contains(file); });
    // What the downloads already queued have yet to fetch counts too, as they will take space from
    // the same disk.
    const qint64 needed = missing * estimatedVerseBytes(request.serverFolder) + pendingBytes();
    const qint64 free = _settings.disk->freeBytes(folder);
    if (needed + kFreeMargin > free)
        return QStringLiteral("not enough free disk space for %1: about %2 needed, %3 free")
            .arg(request.label, sizeText(needed + kFreeMargin), sizeText(std::max<qint64>(free, 0)));
    QDir().mkpath(folder);
    auto item = std::make_unique<Item>();
    item->request = std::move(request);
    _items.push_back(std::move(item));
    save();
    emit progressed();
    pump();
    return std::nullopt;
}

void RecitationDownloads::pause()
{
    if (_paused)
        return;
    _paused = true;
    for (const auto &running : _running) {
        // The file goes back to `again`, to be taken up before untouched ones. Its arrived bytes
        // leave the count with it, and `running` has to drop or the item could not reach ended().
        running->download->stop();
        running->item->again.prepend(running->download->fileName());
        running->item->running -= 1;
        running->item->arrivedBytes -= running->arrived;
    }
    _running.clear();
    _speed.reset();
    emit progressed();
}

void RecitationDownloads::resume()
{
    if (!_paused)
        return;
    _paused = false;
    emit progressed();
    pump();
}

void RecitationDownloads::cancel()
{
    // Drops the whole queue, including what has been fetched of unfinished files. The fetches are
    // destroyed before the items they point to.
    for (const auto &running : _running)
        running->download->discard();
    _running.clear();
    _items.clear();
    _speed.reset();
    save();
    emit progressed();
    emit finished();
}

void RecitationDownloads::cancel(int index)
{
    if (index < 0 || index >= int(_items.size()))
        return;
    Item *item = _items[size_t(index)].get();
    // The item's own fetches go first, since their entries hold a pointer to it; those of other
    // items carry on.
    for (auto it = _running.begin(); it != _running.end();) {
        if ((*it)->item == item) {
            (*it)->download->discard();
            it = _running.erase(it);
        } else {
            ++it;
        }
    }
    _items.erase(_items.begin() + index);
    save();
    emit progressed();
    // The cancelled fetches may have freed connections, which pump() gives to the remaining items.
    if (_items.empty())
        emit finished();
    else
        pump();
}

// Fills the free connections in queue order: a later item gets one when the earlier ones have no
// file left to hand out. Call it whenever a connection, an item or the pause flag may have
// changed; with nothing to do it starts nothing.
void RecitationDownloads::pump()
{
    _pumpQueued = false;
    int checks = 0;
    for (const auto &owned : _items) {
        Item &item = *owned;
        while (!_paused && int(_running.size()) < _settings.connections && item.hasWork()) {
            // Files stopped partway come before new ones.
            const QString file = !item.again.isEmpty() ? item.again.takeFirst() : item.request.files.at(item.next++);
            const QString path = _kept.folderOf(item.request.serverFolder) + QLatin1Char('/') + file;
            if (QFile::exists(path)) {
                if (keptAndWhole(path)) {
                    item.kept += 1;
                    item.keptBytes += QFileInfo(path).size();
                    // After 32 kept files the rest waits for the next turn: 100 of them take three
                    // turns of 32 and a last one of 4.
                    if (++checks < kChecksPerTurn)
                        continue;
                    // This may erase from _items while the loop above is walking it, which works
                    // because the function returns right after.
                    endFinishedItems();
                    scheduleProgress();
                    _pumpQueued = true;
                    QTimer::singleShot(0, this, &RecitationDownloads::pump);
                    return;
                }
                QFile::remove(path); // broken: fetched again
            }
            startFile(item, file);
        }
    }
    endFinishedItems();
    scheduleProgress();
}

void RecitationDownloads::startFile(Item &item, const QString &file)
{
    // The folder may be gone: removed meanwhile, or never made for a download read back at start.
    const QString folder = _kept.folderOf(item.request.serverFolder);
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + file;
    // The base has to bring its own final slash, as none is added before "data/".
    const QUrl address(_settings.base + QStringLiteral("data/") + item.request.serverFolder + QLatin1Char('/') + file);
    auto running = std::make_unique<Running>();
    running->item = &item;
    running->download = std::make_unique<KeptFileDownload>(address, path, *_network, _tls, *_settings.disk);
    KeptFileDownload *download = running->download.get();
    Running *entry = running.get();
    // `entry` stays valid when _running grows, since the vector moves the owning pointer and not
    // the object.
    connect(download, &KeptFileDownload::received, this, [this, entry](qint64 bytes) {
        entry->arrived += bytes;
        entry->item->arrivedBytes += bytes;
        entry->item->speed.add(bytes);
        _speed.add(bytes);
        scheduleProgress();
    });
    connect(download, &KeptFileDownload::finished, this,
            [this, download](KeptFileDownload::Outcome outcome, const QString &message, qint64 bytes) {
                fileEnded(download, outcome, message, bytes);
            });
    item.running += 1;
    // Listed before start(), so that fileEnded() can find the entry however soon the download
    // ends.
    _running.push_back(std::move(running));
    download->start();
}

void RecitationDownloads::fileEnded(KeptFileDownload *download, KeptFileDownload::Outcome outcome,
                                    const QString &message, qint64 bytes)
{
    const auto found = std::find_if(_running.begin(), _running.end(),
                                    [download](const auto &running) { return running->download.get() == download; });
    // No longer listed: pause() or cancel() has already dealt with this download.
    if (found == _running.end())
        return;
    // Taken out of _running before the outcome is handled: stopAll() leads to pause(), which
    // destroys the downloads still listed, and this one is still sending its signal.
    std::unique_ptr<Running> running = std::move(*found);
    _running.erase(found);
    // Deleted later: this is called from one of its signals.
    running->download.release()->deleteLater();
    Item &item = *running->item;
    item.running -= 1;
    // The partial count goes before the final size is added to keptBytes, or the file would count
    // twice in doneBytes.
    item.arrivedBytes -= running->arrived;
    const QString file = download->fileName();
    switch (outcome) {
        case KeptFileDownload::Outcome::kept:
            item.kept += 1;
            item.keptBytes += bytes;
            emit verseKept(item.request.serverFolder, file);
            break;
        case KeptFileDownload::Outcome::failed:
            // A failed file is not put back in `again`; the item goes on without it and reports
            // the message when it ends.
            item.failed += 1;
            item.failures << message;
            break;
        case KeptFileDownload::Outcome::refused:
            // The trouble would hit the other files too, so this one is not counted as failed: it
            // goes first in line for resume(), and the whole queue pauses.
            item.again.prepend(file);
            stopAll(message);
            return;
        case KeptFileDownload::Outcome::diskFull:
            item.again.prepend(file);
            stopAll(QStringLiteral("the disk is full or cannot be written (%1)").arg(message));
            return;
    }
    pump();
}

void RecitationDownloads::stopAll(const QString &message)
{
    // Does nothing when already paused; the message is sent all the same.
    pause();
    emit stopped(message + QStringLiteral("; downloads paused, the files already kept stay"));
}

void RecitationDownloads::endFinishedItems()
{
    bool changed = false;
    for (auto it = _items.begin(); it != _items.end();) {
        if (!(*it)->ended()) {
            ++it;
            continue;
        }
        // Moved out of the queue first, so listeners find the queue without it while its counts
        // and failures can still be reported.
        const std::unique_ptr<Item> item = std::move(*it);
        it = _items.erase(it);
        changed = true;
        emit downloadEnded(progressOf(*item), item->failures);
    }
    // Without this, a pump() on an empty queue would signal finished() again.
    if (!changed)
        return;
    save();
    if (_items.empty())
        emit finished();
}

void RecitationDownloads::scheduleProgress()
{
    // A running timer is left alone: restarting it at each piece of data would put the signal off
    // for as long as data keeps coming.
    if (!_progressTimer.isActive())
        _progressTimer.start();
}

DownloadProgress RecitationDownloads::progressOf(const Item &item) const
{
    DownloadProgress progress;
    progress.serverFolder = item.request.serverFolder;
    progress.label = item.request.label;
    progress.verses = int(item.request.files.size());
    progress.keptVerses = item.kept;
    progress.failedVerses = item.failed;
    progress.doneBytes = item.keptBytes + item.arrivedBytes;
    // The mean size of the kept files replaces the guess from the bit rate once there is one. With
    // 10 verses, 4 kept in 400000 bytes and 1 failed, the 5 left count 100000 each, so 900000 are
    // expected.
    const qint64 perVerse = item.kept > 0 ? item.keptBytes / item.kept : estimatedVerseBytes(item.request.serverFolder);
    const qint64 rest = progress.verses - item.kept - item.failed;
    // Files larger than the mean can push doneBytes past the estimate; the larger of the two keeps
    // the remainder from going negative.
    progress.expectedBytes = std::max(progress.doneBytes, item.keptBytes + rest * perVerse);
    progress.bytesPerSecond = _paused ? 0 : item.speed.bytesPerSecond();
    // At speed 0 there is no time to tell, and secondsLeft keeps its initial value.
    if (progress.bytesPerSecond > 0)
        progress.secondsLeft = (progress.expectedBytes - progress.doneBytes) / progress.bytesPerSecond;
    return progress;
}

QList<DownloadProgress> RecitationDownloads::progress() const
{
    QList<DownloadProgress> list;
    for (const auto &item : _items)
        list << progressOf(*item);
    return list;
}

// Sums the items still queued, so an item's share leaves the totals when it ends. The speed is
// measured over all downloads together rather than added up.
DownloadProgress RecitationDownloads::total() const
{
    DownloadProgress sum;
    for (const auto &item : _items) {
        const DownloadProgress one = progressOf(*item);
        sum.verses += one.verses;
        sum.keptVerses += one.keptVerses;
        sum.failedVerses += one.failedVerses;
        sum.doneBytes += one.doneBytes;
        sum.expectedBytes += one.expectedBytes;
    }
    sum.bytesPerSecond = _paused ? 0 : _speed.bytesPerSecond();
    if (sum.bytesPerSecond > 0)
        sum.secondsLeft = (sum.expectedBytes - sum.doneBytes) / sum.bytesPerSecond;
    return sum;
}

qint64 RecitationDownloads::pendingBytes() const
{
    qint64 bytes = 0;
    for (const auto &item : _items) {
        const DownloadProgress one = progressOf(*item);
        bytes += one.expectedBytes - one.doneBytes;
    }
    return bytes;
}

// Writes one line per download: folder, label and comma-separated files, with tabs between. An
// empty queue removes the file. It has to be called after each change to the list of items, but
// not for progress.
void RecitationDownloads::save() const
{
    if (_settings.queueFile.isEmpty())
        return;
    if (_items.empty()) {
        QFile::remove(_settings.queueFile);
        return;
    }
    QDir().mkpath(QFileInfo(_settings.queueFile).path());
    // QSaveFile replaces the old queue at commit(), so a write that breaks off leaves the former
    // file in place.
    QSaveFile file(_settings.queueFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&file);
    for (const auto &item : _items)
        out << item->request.serverFolder << '\t' << item->request.label << '\t'
            << item->request.files.join(QLatin1Char(',')) << '\n';
    out.flush();
    file.commit();
}

// Reads back what save() wrote. The file may have been changed or damaged, so names are checked
// again as in add(), and a line that does not fit is skipped without losing the others.
void RecitationDownloads::restore()
{
    if (_settings.queueFile.isEmpty())
        return;
    QFile file(_settings.queueFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char('\t'));
        if (fields.size() != 3 || !KeptRecitations::isSafeName(fields[0]))
            continue;
        // Without SkipEmptyParts, an empty list would be read as one file with an empty name.
        DownloadRequest request {fields[0], fields[1], fields[2].split(QLatin1Char(','), Qt::SkipEmptyParts)};
        if (std::all_of(request.files.begin(), request.files.end(), KeptRecitations::isSafeName)) {
            auto item = std::make_unique<Item>();
            item->request = std::move(request);
            _items.push_back(std::move(item));
        }
    }
}

} // namespace lumara
