/*
 * Reads the table of printed verse lines into a map ordered by page and then line, from which the
 * lines of one page are taken as a contiguous run. A separate built-in table gives the width share
 * of lines set short; it does not consult the widths read from the file.
 */
#include "tools/typeset/typography_printed_lines.h"

#include "tools/typeset/typeset_error.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace lumara::typeset {

namespace {

// "2:255:7" becomes sura 2, aya 255, word 7, the form WordPlace::text() writes. Numbers are not
// checked for range.
std::optional<WordPlace> parseWordPlace(const QString &text)
{
    const QStringList parts = text.split(u':');
    if (parts.size() != 3)
        return std::nullopt;
    WordPlace place;
    bool ok[3] = {};
    place.sura = parts.at(0).toInt(&ok[0]);
    place.aya = parts.at(1).toInt(&ok[1]);
    place.word = parts.at(2).toInt(&ok[2]);
    return ok[0] && ok[1] && ok[2] ? std::optional(place) : std::nullopt;
}

} // namespace

QString WordPlace::text() const
{
    return QStringLiteral("%1:%2:%3").arg(sura).arg(aya).arg(word);
}

PrintedLines PrintedLines::parse(const QString &text, const QString &source)
{
    PrintedLines lines;
    // Blank lines vanish here, so the row number in an error counts the non-empty rows, with the
    // header as row 1.
    const QStringList rows = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts);
    for (qsizetype r = 1; r < rows.size(); ++r) { // after the header
        const QStringList fields = rows.at(r).split(u'\t');
        const auto malformed = [&] {
            return TypesetError(QStringLiteral("%1 row %2: malformed line \"%3\"").arg(source).arg(r + 1).arg(rows.at(r)));
        };
        // The field count is checked before the line type, so a short title or basmala row is
        // rejected too, although its other fields are never parsed.
        if (fields.size() < 6)
            throw malformed();
        if (fields.at(2) != QStringLiteral("verses"))
            continue;
        PrintedLine line;
        bool pageOk = false, lineOk = false, widthOk = false;
        line.page = fields.at(0).toInt(&pageOk);
        line.line = fields.at(1).toInt(&lineOk);
        line.width = fields.at(5).toDouble(&widthOk);
        const std::optional<WordPlace> first = parseWordPlace(fields.at(3));
        const std::optional<WordPlace> last = parseWordPlace(fields.at(4));
        if (!pageOk || !lineOk || !widthOk || !first || !last)
            throw malformed();
        line.first = *first;
        line.last = *last;
        // A later row for the same page and line replaces the earlier one.
        lines._lines[{line.page, line.line}] = line;
    }
    return lines;
}

PrintedLines PrintedLines::load(const QString &sourceDir)
{
    const QString path = QDir(sourceDir).filePath(QStringLiteral("hafs-lines.tsv"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TypesetError(QStringLiteral("cannot read %1, the printed lines of the hafs pages").arg(path));
    return parse(QString::fromUtf8(file.readAll()), path);
}

// The pointers refer into this object's map, so the PrintedLines must outlive them; calling this
// on a temporary leaves them dangling.
std::vector<const PrintedLine *> PrintedLines::onPage(int page) const
{
    std::vector<const PrintedLine *> lines;
    // For page 255 the walk starts at the first key not below (255, 0) and stops at the first key
    // of another page.
    for (auto it = _lines.lower_bound({page, 0}); it != _lines.end() && it->first.first == page; ++it)
        lines.push_back(&it->second);
    return lines;
}

double printedWidthShare(int page, int line)
{
    // The lines the print sets short (page, line, share), as the mushaf source's README lists them.
    static const std::map<std::pair<int, int>, double> shortLines{
        {{255, 2}, 0.74},  {{528, 9}, 0.6},   {{534, 6}, 0.7},   {{545, 6}, 0.75},
        {{586, 1}, 0.81},  {{593, 2}, 0.81},  {{594, 5}, 0.63},  {{600, 10}, 0.75},
        {{602, 5}, 0.63},  {{602, 11}, 0.9},  {{602, 15}, 0.53}, {{603, 10}, 0.66},
        {{603, 15}, 0.60}, {{604, 4}, 0.55},  {{604, 9}, 0.55},  {{604, 14}, 0.675},
        {{604, 15}, 0.5},
    };
    const auto found = shortLines.find({page, line});
    return found == shortLines.end() ? 1.0 : found->second;
}

} // namespace lumara::typeset
