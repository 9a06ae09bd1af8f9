#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace lumara {

// Verse files kept for listening offline, one folder per reciter named by the reciter's
// server folder: <root>/<server folder>/<CCCVVV>.mp3. Only checked, complete files carry a
// verse's name (downloads write beside it under another name and rename when checked), so a
// file found here plays as it is. Nothing here is ever evicted; only remove() deletes.
class KeptRecitations {
public:
    explicit KeptRecitations(QString root = defaultRoot());

    // <XDG data>/lumara/recitations.
    static QString defaultRoot();
    // A server folder or file name that can be one path segment here: letters, digits, "_",
    // "-" and "." (not leading), nothing that leaves the folder.
    static bool isSafeName(const QString &name);

    QString root() const { return _root; }
    // The reciter's folder; empty for an unsafe name.
    QString folderOf(const QString &serverFolder) const;
    // The kept file for an audio address (its last two path segments are the server folder and
    // the file name); empty when the address names none.
    QString pathFor(const QUrl &address) const;
    // The content kept for an audio address; nullopt when none is.
    std::optional<QByteArray> find(const QUrl &address) const;
    // The names of the reciter's kept files.
    QStringList keptFiles(const QString &serverFolder) const;
    // The server folders that have kept files.
    QStringList keptReciters() const;
    // Deletes the reciter's folder with everything in it; false when something stayed.
    bool remove(const QString &serverFolder) const;

private:
    QString _root;
};

} // namespace lumara
