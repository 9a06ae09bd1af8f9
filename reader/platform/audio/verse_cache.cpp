#include "reader/platform/audio/verse_cache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

namespace lumara {

namespace {

const QString kSuffix = QStringLiteral(".verse");

} // namespace

VerseCache::VerseCache(QString folder, qint64 limitBytes) : _folder(std::move(folder)), _limitBytes(limitBytes)
{
    QDir().mkpath(_folder);
    // Files of writes that never finished (the program ended meanwhile) are not verses;
    // those left for an hour belong to nobody.
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (const QFileInfo &file : QDir(_folder).entryInfoList(QDir::Files)) {
        if (!file.fileName().endsWith(kSuffix) && file.lastModified() < stale)
            QFile::remove(file.filePath());
    }
}

QString VerseCache::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/lumara/verses");
}

QString VerseCache::pathOf(const QUrl &address) const
{
    const QByteArray key = address.adjusted(QUrl::RemoveUserInfo).toString(QUrl::FullyEncoded).toUtf8();
    return _folder + QLatin1Char('/')
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex()) + kSuffix;
}

std::optional<QByteArray> VerseCache::find(const QUrl &address)
{
    const QMutexLocker lock(&_mutex);
    QFile file(pathOf(address));
    if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return std::nullopt;
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError || content.isEmpty())
        return std::nullopt;
    // The modification time is the time of last use, which decides what goes first.
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return content;
}

void VerseCache::store(const QUrl &address, const QByteArray &content)
{
    const QMutexLocker lock(&_mutex);
    if (content.isEmpty() || content.size() > _limitBytes)
        return;
    QSaveFile file(pathOf(address));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(content);
    if (!file.commit())
        return;
    trimLocked();
}

void VerseCache::setLimit(qint64 limitBytes)
{
    const QMutexLocker lock(&_mutex);
    _limitBytes = limitBytes;
    trimLocked();
}

void VerseCache::trimLocked()
{
    QFileInfoList files = QDir(_folder).entryInfoList({QLatin1Char('*') + kSuffix}, QDir::Files);
    qint64 total = 0;
    for (const QFileInfo &file : files)
        total += file.size();
    if (total <= _limitBytes)
        return;
    std::sort(files.begin(), files.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() < b.lastModified(); });
    for (const QFileInfo &file : files) {
        if (total <= _limitBytes)
            break;
        if (QFile::remove(file.filePath()))
            total -= file.size();
    }
}

} // namespace lumara
