#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace lumara {

// How a reading's print divides each hizb (half a part): hafs and shubah in four quarters,
// the readings printed in the Maghreb and Sudan (warsh, qalon, douri) in eight eighths.
enum class DivisionKind { quarter, eighth };

// Where one division of a hizb begins: its hizb (1..60) and its number in the hizb (1..4 or
// 1..8), the verse it opens with and the page that verse begins on (1..604).
struct DivisionStart {
    int hizb = 0;
    int division = 0;
    int chapter = 0;
    int verse = 0;
    int page = 0;

    bool operator==(const DivisionStart &) const = default;
};

// The division a place lies in; part is the hizb's part (1..30).
struct Division {
    int part = 0;
    int hizb = 0;
    int division = 0;

    bool operator==(const Division &) const = default;
};

// The hizbs of one reading and their divisions, written by the typesetter into the assets as
// divisions/<reading>.tsv: a line `lumara-divisions<TAB>1<TAB>quarter|eighth`, then one line per
// division in book order, `HIZB<TAB>DIVISION<TAB>CHAPTER<TAB>VERSE<TAB>PAGE`.
class DivisionTable {
public:
    DivisionTable() = default;
    DivisionTable(DivisionKind kind, std::vector<DivisionStart> starts);

    static QString assetPath(const QString &reading);
    // Reads a table; throws FormatError naming `what` and the line when it is broken.
    static DivisionTable parse(const QString &text, const QString &what);
    // Reads the file at path; throws AssetError when it cannot be read, FormatError as parse.
    static DivisionTable load(const QString &path);
    QByteArray write() const;

    DivisionKind kind() const { return _kind; }
    // How many divisions a hizb has: 4 or 8.
    int divisionsPerHizb() const { return _kind == DivisionKind::quarter ? 4 : 8; }
    const std::vector<DivisionStart> &starts() const { return _starts; }
    bool isEmpty() const { return _starts.empty(); }

    // The division holding a verse; {} for an empty table.
    Division ofVerse(int chapter, int verse) const;
    // The division of a page: the last one beginning on it or before it, as a page's part is.
    Division ofPage(int page) const;

private:
    Division divisionAt(std::vector<DivisionStart>::const_iterator after) const;

    DivisionKind _kind = DivisionKind::quarter;
    std::vector<DivisionStart> _starts;
};

} // namespace lumara
