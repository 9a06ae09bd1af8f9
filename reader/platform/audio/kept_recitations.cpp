/*
 * Maps a file's web address to its place on disk and reads, lists or removes what is kept there.
 * Files lie in one folder per reciter under the root, named after the last two parts of the
 * address path. Names that come from outside pass one name check before they become part of a
 * path. No index is kept: each call looks at the disk, so files added or removed meanwhile are
 * seen.
 */
#include "reader/platform/audio/kept_recitations.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace lumara {

namespace {

const QString kVerseFilePattern = QStringLiteral("*.mp3");

} // namespace

KeptRecitations::KeptRecitations(QString root) : _root(std::move(root))
{
}

QString KeptRecitations::defaultRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/lumara/recitations");
}

bool KeptRecitations::isSafeName(const QString &name)
{
    // From 1 to 128 characters, with no slash and no dot at the front, so "..", which would lead
    // out of the root, does not match.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9_.-]{0,127}$"));
    return pattern.match(name).hasMatch();
}

QString KeptRecitations::folderOf(const QString &serverFolder) const
{
    return isSafeName(serverFolder) ? _root + QLatin1Char('/') + serverFolder : QString();
}

QString KeptRecitations::pathFor(const QUrl &address) const
{
    // Only the last two segments count: "/data/Some_Reciter/001002.mp3" becomes
    // "Some_Reciter/001002.mp3" under the root. A path with fewer than two has no folder and gives
    // an empty result.
    const QStringList segments = address.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.size() < 2)
        return {};
    const QString &file = segments.last();
    const QString folder = folderOf(segments.at(segments.size() - 2));
    if (folder.isEmpty() || !isSafeName(file) || !file.endsWith(QLatin1String(".mp3")))
        return {};
    return folder + QLatin1Char('/') + file;
}

std::optional<QByteArray> KeptRecitations::find(const QUrl &address) const
{
    const QString path = pathFor(address);
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return std::nullopt;
    QByteArray content = file.readAll();
    // A read error or an empty file counts as not kept, so the caller never gets a cut-off file
    // after a failed read or an empty one.
    if (file.error() != QFileDevice::NoError || content.isEmpty())
        return std::nullopt;
    return content;
}

QStringList KeptRecitations::keptFiles(const QString &serverFolder) const
{
    const QString folder = folderOf(serverFolder);
    // The pattern leaves out partial downloads, whose names end in ".part".
    return folder.isEmpty() ? QStringList() : QDir(folder).entryList({kVerseFilePattern}, QDir::Files);
}

QStringList KeptRecitations::keptReciters() const
{
    QStringList reciters;
    for (const QString &name : QDir(_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A folder that holds nothing but partial files is therefore not listed.
        if (isSafeName(name) && !keptFiles(name).isEmpty())
            reciters << name;
    }
    return reciters;
}

bool KeptRecitations::remove(const QString &serverFolder) const
{
    const QString folder = folderOf(serverFolder);
    // The emptiness test must come first: a QDir made from an empty path means the current
    // directory, which would then be deleted. Partial files in the folder go as well, and a folder
    // that does not exist counts as removed.
    return !folder.isEmpty() && QDir(folder).removeRecursively();
}

} // namespace lumara
