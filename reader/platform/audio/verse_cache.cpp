#include "reader/platform/audio/verse_cache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumara {

namespace {

const QString kSuffix = QStringLiteral(".verse");
// The header: these bytes, then the verse's length as a little-endian 64-bit number.
constexpr char kMagic[8] = {'L', 'u', 'm', 'V', 'e', 'r', 's', '1'};
constexpr qint64 kHeaderBytes = sizeof kMagic + sizeof(quint64);

// A verse file's name, and the temporary name it is written under (QSaveFile's six letters).
const QRegularExpression &verseName()
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{64}\\.verse$"));
    return pattern;
}

const QRegularExpression &temporaryName()
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{64}\\.verse\\.[A-Za-z0-9]{6}$"));
    return pattern;
}

QByteArray header(qint64 length)
{
    QByteArray bytes(kMagic, sizeof kMagic);
    bytes.resize(kHeaderBytes);
    qToLittleEndian<quint64>(quint64(length), bytes.data() + sizeof kMagic);
    return bytes;
}

// Reads exactly `size` bytes; false at the end of the file or on an error.
bool readExactly(int fd, char *buffer, qint64 size)
{
    while (size > 0) {
        const ssize_t count = ::read(fd, buffer, size_t(size));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        buffer += count;
        size -= count;
    }
    return true;
}

// The verse in the file, when it is a regular file holding a whole one. Opened without
// following a link and without waiting (a FIFO would block its reader until a writer came).
std::optional<QByteArray> readVerseFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> content;
    struct stat status { };
    char head[kHeaderBytes];
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > kHeaderBytes
        && readExactly(fd, head, kHeaderBytes) && std::equal(kMagic, kMagic + sizeof kMagic, head)) {
        const qint64 length = qint64(qFromLittleEndian<quint64>(head + sizeof kMagic));
        if (length > 0 && status.st_size == kHeaderBytes + length) {
            QByteArray bytes(length, Qt::Uninitialized);
            if (readExactly(fd, bytes.data(), length))
                content = std::move(bytes);
        }
    }
    ::close(fd);
    return content;
}

// Writes all of the bytes; false when any write falls short (a full disk writes part of a
// block and then fails) or the file does not end up that long.
bool writeAll(QSaveFile &file, const QByteArray &bytes)
{
    const qint64 start = file.pos();
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return file.flush() && file.size() == start + bytes.size();
}

} // namespace

VerseCache::VerseCache(QString folder, qint64 limitBytes) : _folder(std::move(folder)), _limitBytes(limitBytes)
{
    QDir().mkpath(_folder);
    _indexing = QtConcurrent::run([this] { index(); });
}

VerseCache::~VerseCache()
{
    // The index a listing still under way was building is not needed any more.
    stopIndexing();
    _indexing.waitForFinished();
}

void VerseCache::stopIndexing()
{
    _closing = true;
}

void VerseCache::waitUntilIndexed()
{
    _indexing.waitForFinished();
}

QString VerseCache::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/lumara/verses");
}

QString VerseCache::fileNameOf(const QUrl &address) const
{
    const QByteArray key = address.adjusted(QUrl::RemoveUserInfo).toString(QUrl::FullyEncoded).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex()) + kSuffix;
}

void VerseCache::index()
{
    // A folder that is a link to another is used, but nothing is removed from it but verses
    // under the cache's own names: what else is there may be anybody's.
    const bool linked = QFileInfo(_folder).isSymLink();
    // Files of writes that never finished (the program ended meanwhile); those left for an
    // hour belong to no running writer.
    const qint64 staleMs = QDateTime::currentMSecsSinceEpoch() - 3600 * 1000;
    struct Found {
        QString name;
        qint64 bytes;
        qint64 modifiedMs;
    };
    std::vector<Found> found;
    // One lstat a file: its kind, size and time at once, without following a link.
    QDirIterator files(_folder, QDir::Files | QDir::Hidden | QDir::System);
    while (files.hasNext() && !_closing.load(std::memory_order_relaxed)) {
        const QString path = files.next();
        const QString name = files.fileName();
        const bool verse = verseName().match(name).hasMatch();
        const bool leftover = !verse && !linked && temporaryName().match(name).hasMatch();
        struct stat status { };
        if ((!verse && !leftover) || ::lstat(QFile::encodeName(path).constData(), &status) != 0
            || !S_ISREG(status.st_mode))
            continue;
        const qint64 modifiedMs = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
        if (verse)
            found.push_back({name, qint64(status.st_size), modifiedMs});
        else if (modifiedMs < staleMs)
            QFile::remove(path);
    }
    if (_closing)
        return;
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) { return a.modifiedMs < b.modifiedMs; });

    QStringList over;
    {
        const QMutexLocker lock(&_mutex);
        // Entries stored or used while the folder was listed are newer than all it found.
        const qint64 shift = qint64(found.size());
        std::map<qint64, QString> byUse;
        for (auto &[lastUse, name] : _byUse) {
            _entries[name].lastUse = lastUse + shift;
            byUse.emplace_hint(byUse.end(), lastUse + shift, name);
        }
        _byUse = std::move(byUse);
        _lastUse += shift;
        qint64 order = 0;
        for (const Found &file : found) {
            ++order;
            if (_entries.contains(file.name))
                continue;
            _entries.insert(file.name, Entry {file.bytes, order});
            _byUse.emplace(order, file.name);
            _totalBytes += file.bytes;
        }
        _indexed = true;
        over = takeOverLimitLocked();
    }
    removeFiles(over);
}

std::optional<QByteArray> VerseCache::find(const QUrl &address)
{
    const QString name = fileNameOf(address);
    const QString path = _folder + QLatin1Char('/') + name;
    std::optional<QByteArray> content = readVerseFile(path);
    if (!content)
        return std::nullopt;
    // The modification time is the time of last use, which orders the files at the next start.
    QFile(path).setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    markUsed(name, kHeaderBytes + content->size());
    return content;
}

bool VerseCache::store(const QUrl &address, const QByteArray &content)
{
    {
        const QMutexLocker lock(&_mutex);
        if (content.isEmpty() || kHeaderBytes + content.size() > _limitBytes)
            return false;
    }
    const QString name = fileNameOf(address);
    QSaveFile file(_folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!writeAll(file, header(content.size())) || !writeAll(file, content)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    markUsed(name, kHeaderBytes + content.size());
    QStringList over;
    {
        const QMutexLocker lock(&_mutex);
        if (_indexed)
            over = takeOverLimitLocked();
    }
    removeFiles(over);
    return true;
}

void VerseCache::remove(const QUrl &address)
{
    const QString name = fileNameOf(address);
    {
        const QMutexLocker lock(&_mutex);
        eraseLocked(name);
    }
    removeFiles({name});
}

void VerseCache::markUsed(const QString &name, qint64 bytes)
{
    const QMutexLocker lock(&_mutex);
    eraseLocked(name);
    const qint64 lastUse = ++_lastUse;
    _entries.insert(name, Entry {bytes, lastUse});
    _byUse.emplace_hint(_byUse.end(), lastUse, name);
    _totalBytes += bytes;
}

void VerseCache::eraseLocked(const QString &name)
{
    const auto entry = _entries.constFind(name);
    if (entry == _entries.cend())
        return;
    _totalBytes -= entry->bytes;
    _byUse.erase(entry->lastUse);
    _entries.erase(entry);
}

void VerseCache::setLimit(qint64 limitBytes)
{
    QStringList over;
    {
        const QMutexLocker lock(&_mutex);
        _limitBytes = limitBytes;
        if (_indexed)
            over = takeOverLimitLocked();
    }
    removeFiles(over);
}

QStringList VerseCache::takeOverLimitLocked()
{
    QStringList over;
    while (_totalBytes > _limitBytes && !_byUse.empty()) {
        const QString name = _byUse.begin()->second;
        eraseLocked(name);
        over << name;
    }
    return over;
}

void VerseCache::removeFiles(const QStringList &names) const
{
    for (const QString &name : names)
        QFile::remove(_folder + QLatin1Char('/') + name);
}

} // namespace lumara
