// lumara-tool search --reading ID QUERY: searches a reading as the reader's search panel does
// and prints one verse per line, "CHAPTER:VERSE PAGE": the verse the query names as a
// reference first, then every matching verse in book order. Exits 1 when nothing matches.
#include "reader/platform/reader_error.h"
#include "reader/search/verse_search.h"
#include "reader/start/assets_location.h"
#include "reader/state/mushaf_tables.h"
#include "tools/tool_command.h"

#include <QDir>
#include <QTextStream>

#include <algorithm>

namespace lumara::tool {
namespace {

// Returns 0 when verses were found, 1 when none were, and 2 both for wrong arguments and for an
// index that cannot be loaded, so a script can tell an empty result from a failure.
int runSearch(const QCommandLineParser &arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Joins the words, so a query of several words needs no quotes. One made only of spaces is
    // trimmed to nothing and refused below.
    const QString query = arguments.positionalArguments().join(u' ').trimmed();
    const QString reading = arguments.isSet(QStringLiteral("reading")) ? arguments.value(QStringLiteral("reading"))
                                                                       : QStringLiteral("hafs");
    // Checked before the ID is used to build the path of the index.
    const bool known = std::any_of(readingTable().begin(), readingTable().end(),
                                   [&](const ReadingRow &row) { return row.id == reading; });
    if (query.isEmpty() || !known)
        return usageError("search",
                          QStringLiteral("a reading (hafs, warsh, qalon, shubah, douri) and a query are needed"));
    const QString assets =
        arguments.isSet(QStringLiteral("assets")) ? arguments.value(QStringLiteral("assets")) : findAssetsFolder();
    // Shared with VerseSearch and kept here as well, because the hits carry only row numbers that
    // are looked up in this same index when printing.
    std::shared_ptr<const SearchIndex> index;
    try {
        index = std::make_shared<const SearchIndex>(
            SearchIndex::load(QDir(assets).filePath(SearchIndex::assetPath(reading))));
    } catch (const ReaderError &error) {
        err << error.message() << '\n';
        return 2;
    }
    SearchResults results = VerseSearch(index).search(query);
    // When the query names a verse, that verse is the first hit and stays out of the sort. With
    // referencedRow 261 and hits in rows 261, 40, 7, the output order is 261, 7, 40; without a
    // reference the sort takes in the whole list.
    auto matches = results.hits.begin() + (results.referencedRow >= 0 ? 1 : 0);
    std::sort(matches, results.hits.end(), [](const SearchHit &a, const SearchHit &b) { return a.row < b.row; });
    for (const SearchHit &hit : results.hits) {
        const IndexedVerse &verse = index->verses()[std::size_t(hit.row)];
        out << verse.chapter << ':' << verse.verse << ' ' << verse.page << '\n';
    }
    return results.hits.empty() ? 1 : 0;
}

const ToolCommand
    command("search", "print the verses a search finds, one a line: CHAPTER:VERSE PAGE",
            {{QStringLiteral("reading"), QStringLiteral("the reading to search (default: hafs)"), QStringLiteral("ID")},
             {QStringLiteral("assets"), QStringLiteral("the assets folder (default: the installed assets)"),
              QStringLiteral("DIR")}},
            {{"QUERY", "the words or the reference (2:255, a chapter's name) to find", "QUERY..."}}, runSearch);

} // namespace
} // namespace lumara::tool
