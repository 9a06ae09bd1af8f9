/*
 * Reads the reciter table from a compiled-in resource and refuses it as a whole at the first bad
 * row, so a catalogue that parse returns has passed every check. Rows keep the order of the text,
 * and a row's index is what at() takes and rowOfDisplayName() gives back. The number in the first
 * column is not read.
 */
#include "reader/recitation/reciter_catalogue.h"

#include "reader/platform/reader_error.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace lumara {

namespace {
constexpr int kReciterCount = 37;
} // namespace

const ReciterCatalogue &ReciterCatalogue::builtIn()
{
    // Built on the first call and shared afterwards. If opening or parsing throws, the static
    // stays uninitialised and the next call tries again.
    static const ReciterCatalogue catalogue = [] {
        QFile file(QStringLiteral(":/lumara/reciters.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            throw AssetError(QStringLiteral("the reciter catalogue resource is missing"));
        return parse(QString::fromUtf8(file.readAll()));
    }();
    return catalogue;
}

ReciterCatalogue ReciterCatalogue::parse(const QString &text)
{
    static const QRegularExpression bitRateFolder(QStringLiteral("^[A-Za-z0-9_.-]+_\\d+kbps$"));
    static const QRegularExpression audioFile(QStringLiteral("^\\d{6}\\.mp3$"));

    ReciterCatalogue catalogue;
    QSet<QString> names;
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (const QString &rawLine : lines) {
        // Trimming also strips tabs at the ends, so a row whose last column is empty comes out
        // with 3 columns and is refused below.
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList columns = line.split(u'\t');
        if (columns.size() != 4)
            throw FormatError(
                QStringLiteral("reciter row \"%1\" has %2 columns, expected 4").arg(line).arg(columns.size()));
        Reciter reciter {columns[1].trimmed(), columns[2].trimmed(), columns[3].trimmed()};
        // Distinct names let rowOfDisplayName identify a single row.
        if (reciter.displayName.isEmpty() || names.contains(reciter.displayName))
            throw FormatError(QStringLiteral("reciter name \"%1\" is empty or repeated").arg(reciter.displayName));
        if (!bitRateFolder.match(reciter.serverFolder).hasMatch())
            throw FormatError(
                QStringLiteral("reciter folder \"%1\" does not end in a bit rate").arg(reciter.serverFolder));
        // The word "chapter" is stored as an empty name, which recitationFiles replaces with the
        // chapter's own file for verse 0. Anything else must be six digits and ".mp3".
        if (reciter.verseZeroFile == QLatin1String("chapter"))
            reciter.verseZeroFile.clear();
        else if (!audioFile.match(reciter.verseZeroFile).hasMatch())
            throw FormatError(
                QStringLiteral("reciter verse-zero file \"%1\" is not an audio file name").arg(reciter.verseZeroFile));
        names.insert(reciter.displayName);
        catalogue._rows << reciter;
    }
    // Catches a table that lost or gained rows, though each row is well formed by itself.
    if (catalogue._rows.size() != kReciterCount)
        throw FormatError(QStringLiteral("the reciter catalogue has %1 rows, expected %2")
                              .arg(catalogue._rows.size())
                              .arg(kReciterCount));
    return catalogue;
}

const Reciter &ReciterCatalogue::at(int row) const
{
    if (row < 0 || row >= _rows.size())
        throw RangeError(QStringLiteral("reciter row %1 is outside 0..%2").arg(row).arg(_rows.size() - 1));
    return _rows.at(row);
}

QStringList ReciterCatalogue::displayNames() const
{
    QStringList names;
    for (const Reciter &reciter : _rows)
        names << reciter.displayName;
    return names;
}

int ReciterCatalogue::rowOfDisplayName(const QString &name) const
{
    for (qsizetype i = 0; i < _rows.size(); ++i) {
        if (_rows.at(i).displayName == name)
            return int(i);
    }
    // Check for -1 before passing the result to at(), which throws RangeError for it.
    return -1;
}

} // namespace lumara
