// lumara-tool tables: prints the compiled-in chapter, part and reading tables, one row per
// line, tab-separated, for checking them row by row against the published tables.
#include "reader/state/mushaf_tables.h"
#include "tools/tool_command.h"

#include <QTextStream>

namespace lumara::tool {
namespace {

int runTables(const QCommandLineParser &)
{
    QTextStream out(stdout);
    int number = 1;
    for (const ChapterRow &row : chapterTable())
        out << "chapter\t" << number++ << '\t' << row.name << '\t' << row.startPage << '\t' << row.firstEntryOffset
            << '\n';
    number = 1;
    for (const PartRow &row : partTable())
        out << "part\t" << number++ << '\t' << row.name << '\t' << row.startPage << '\n';
    int index = 0;
    for (const ReadingRow &row : readingTable())
        out << "reading\t" << index++ << '\t' << row.label << '\t' << row.id << '\n';
    return 0;
}

const ToolCommand command("tables", "print the chapter, part and reading tables", {}, {}, runTables);

} // namespace
} // namespace lumara::tool
