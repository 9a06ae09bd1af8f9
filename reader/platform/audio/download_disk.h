#pragma once

#include <QIODevice>
#include <QString>
#include <memory>

namespace lumara {

// The disk as recitation downloads see it: how much room is left, and the files they write.
// Tests put a disk that fills up in its place.
class DownloadDisk {
public:
    virtual ~DownloadDisk() = default;
    // Bytes free for an ordinary user on the file system holding `folder` (made when missing).
    virtual qint64 freeBytes(const QString &folder) const;
    // `path` opened for appending (made when missing); nullptr when it cannot be opened.
    virtual std::unique_ptr<QIODevice> openToAppend(const QString &path) const;
};

} // namespace lumara
