#pragma once

#include <QStringView>
#include <span>

namespace lumara {

constexpr int kPageCount = 604;
constexpr int kLastPageIndex = kPageCount - 1;

struct ChapterRow {
    QStringView name;     // Arabic name: menu label and lookup key
    int startPage;        // page number 1..604 on which the chapter opens
    int firstEntryOffset; // index of the chapter's first entry in its start page's entries
};

struct PartRow {
    QStringView name;
    int startPage;
};

struct ReadingRow {
    QStringView label; // Arabic menu label and lookup key
    QStringView id;    // page image folder and value of Setting::reading
};

// Indexed by chapter number - 1 (114 rows), part number - 1 (30 rows), reading row (5 rows;
// row 0, "hafs", is the default and the only reading with verse locations and recitation).
std::span<const ChapterRow> chapterTable();
std::span<const PartRow> partTable();
std::span<const ReadingRow> readingTable();

// First row whose name (label) equals the given text, or -1.
int chapterRowByName(QStringView name);
int partRowByName(QStringView name);
int readingRowByLabel(QStringView label);

} // namespace lumara
