#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lumara {

struct Reciter {
    QString displayName;  // Arabic name shown in the reciter menu; distinct across rows
    QString serverFolder; // folder on the audio server, ending in _<bit rate>kbps
    // File played for a chapter opening (verse 0); empty: the chapter's own NNN000.mp3.
    QString verseZeroFile;
};

// The 37 reciters in menu order, compiled into the reader from reciters.tsv.
class ReciterCatalogue {
public:
    // The compiled-in catalogue, checked once (37 rows, distinct names, folders with a bit rate).
    static const ReciterCatalogue &builtIn();

    // Parses catalogue text: a "#" header line, then rows of
    // row number, display name, server folder, verse-zero file ("chapter" for NNN000.mp3),
    // separated by tabs. Throws FormatError describing the first problem.
    static ReciterCatalogue parse(const QString &text);

    int size() const { return int(_rows.size()); }
    const Reciter &at(int row) const;
    QStringList displayNames() const;
    // Row of the first reciter with this display name, or -1.
    int rowOfDisplayName(const QString &name) const;

private:
    QList<Reciter> _rows;
};

} // namespace lumara
