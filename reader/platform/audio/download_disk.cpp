/*
 * Measures free space and opens files on the real disk.
 */
#include "reader/platform/audio/download_disk.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

namespace lumara {

qint64 DownloadDisk::freeBytes(const QString &folder) const
{
    QDir().mkpath(folder);
    return QStorageInfo(folder).bytesAvailable();
}

std::unique_ptr<QIODevice> DownloadDisk::openToAppend(const QString &path) const
{
    auto file = std::make_unique<QFile>(path);
    // Unbuffered, so a full disk shows in the write itself and the file's size is current after
    // each write.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return nullptr;
    return file;
}

} // namespace lumara
