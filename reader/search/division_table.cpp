/*
 * Reads, checks and writes the table of where the divisions of a reading begin, and finds the
 * division that holds a verse or a page. load decodes the file and hands it to parse, which throws
 * FormatError at the first bad row. ofVerse and ofPage are binary searches that share divisionAt,
 * so they depend on the book order that parse enforces.
 */
#include "reader/search/division_table.h"

#include "reader/platform/asset_reader.h"
#include "reader/platform/reader_error.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

namespace lumara {

namespace {

const QString kHeader = QStringLiteral("lumara-divisions\t1\t");
constexpr int kFieldCount = 5;
constexpr int kHizbCount = 60;

QString kindName(DivisionKind kind)
{
    return kind == DivisionKind::quarter ? QStringLiteral("quarter") : QStringLiteral("eighth");
}

// An empty field, other characters or a number too large for int all end in the error, with the
// place named by the caller.
int number(QStringView text, const QString &where)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw FormatError(QStringLiteral("%1: \"%2\" is not a number").arg(where, text.toString()));
    return value;
}

} // namespace

// Takes the rows as they are, without the checks of parse; a caller must pass them in book order
// or the searches give wrong answers.
DivisionTable::DivisionTable(DivisionKind kind, std::vector<DivisionStart> starts)
    : _kind(kind), _starts(std::move(starts))
{
}

QString DivisionTable::assetPath(const QString &reading)
{
    return QStringLiteral("divisions/%1.tsv").arg(reading);
}

DivisionTable DivisionTable::parse(const QString &text, const QString &what)
{
    // Skipping empty parts keeps the newline that write() puts after the last row from counting as
    // a row.
    const QList<QStringView> lines = QStringView(text).split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty() || !lines.first().startsWith(kHeader))
        throw FormatError(QStringLiteral("%1: not a division table (no \"%2\" line)").arg(what, kHeader.trimmed()));
    const QStringView kindText = lines.first().mid(kHeader.size());
    DivisionKind kind = DivisionKind::quarter;
    if (kindText == kindName(DivisionKind::eighth))
        kind = DivisionKind::eighth;
    else if (kindText != kindName(DivisionKind::quarter))
        throw FormatError(QStringLiteral("%1: \"%2\" is no kind of division").arg(what, kindText.toString()));
    const int perHizb = kind == DivisionKind::quarter ? 4 : 8;
    std::vector<DivisionStart> starts;
    starts.reserve(std::size_t(lines.size()));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString where = QStringLiteral("%1 line %2").arg(what).arg(i + 1);
        const QList<QStringView> fields = lines[i].split(u'\t');
        if (fields.size() != kFieldCount)
            throw FormatError(
                QStringLiteral("%1: %2 fields instead of %3").arg(where).arg(fields.size()).arg(kFieldCount));
        const DivisionStart start {number(fields[0], where), number(fields[1], where), number(fields[2], where),
                                   number(fields[3], where), number(fields[4], where)};
        if (start.hizb < 1 || start.hizb > kHizbCount || start.division < 1 || start.division > perHizb
            || start.page < 1 || start.page > 604)
            throw FormatError(QStringLiteral("%1: no such hizb, division or page").arg(where));
        // Book order, each division following the one before.
        if (!starts.empty()) {
            const DivisionStart &before = starts.back();
            // Hizb and division are joined into one running number. With quarters, hizb 1 division
            // 4 gives 8 and hizb 2 division 1 gives 9, so the step into a new hizb is also one.
            // The verse must move forward strictly, but the page may repeat, since two divisions
            // can begin on one page.
            const bool next = start.hizb * perHizb + start.division == before.hizb * perHizb + before.division + 1;
            if (!next || std::pair(start.chapter, start.verse) <= std::pair(before.chapter, before.verse)
                || start.page < before.page)
                throw FormatError(QStringLiteral("%1: out of order").arg(where));
        }
        starts.push_back(start);
    }
    return DivisionTable(kind, std::move(starts));
}

// The path also serves as the name in error messages. A file that cannot be opened throws
// AssetError, unlike bad contents.
DivisionTable DivisionTable::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AssetError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return parse(decodeUtf8(file.readAll(), path), path);
}

// Writes the header and the five tab-separated fields in the order parse reads them, so a table
// that passed parse can be read back.
QByteArray DivisionTable::write() const
{
    QString text = kHeader + kindName(_kind) + u'\n';
    for (const DivisionStart &start : _starts)
        text += QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                    .arg(start.hizb)
                    .arg(start.division)
                    .arg(start.chapter)
                    .arg(start.verse)
                    .arg(start.page);
    return text.toUtf8();
}

// Takes the first start beyond the place sought; the row before it is the division that holds the
// place. A place ahead of the first row counts as part 1, hizb 1, division 1, and an empty table
// gives a default Division.
Division DivisionTable::divisionAt(std::vector<DivisionStart>::const_iterator after) const
{
    if (after == _starts.begin())
        return _starts.empty() ? Division {} : Division {1, 1, 1};
    const DivisionStart &start = *(after - 1);
    // Two hizbs make a part: hizbs 1 and 2 give part 1, hizb 3 gives 2, hizb 60 gives 30.
    return {(start.hizb + 1) / 2, start.hizb, start.division};
}

// upper_bound steps past an equal start, so the verse that opens a division belongs to that
// division and not to the one before.
Division DivisionTable::ofVerse(int chapter, int verse) const
{
    return divisionAt(std::upper_bound(_starts.begin(), _starts.end(), std::pair(chapter, verse),
                                       [](const std::pair<int, int> &place, const DivisionStart &s) {
                                           return place < std::pair(s.chapter, s.verse);
                                       }));
}

// When several divisions begin on the page, the last of them is returned: with starts on pages 1,
// 5, 5 and 8, pages 5 to 7 all give the third row.
Division DivisionTable::ofPage(int page) const
{
    return divisionAt(std::upper_bound(_starts.begin(), _starts.end(), page,
                                       [](int p, const DivisionStart &s) { return p < s.page; }));
}

} // namespace lumara
