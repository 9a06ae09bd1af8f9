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

int runSearch(const QStringList &args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString query = positionalArguments(args, {"--reading", "--assets"}).join(u' ').trimmed();
    const QString reading = optionValue(args, "--reading", QStringLiteral("hafs"));
    const bool known = std::any_of(readingTable().begin(), readingTable().end(),
                                   [&](const ReadingRow &row) { return row.id == reading; });
    if (query.isEmpty() || !known) {
        err << "usage: lumara-tool search --reading hafs|warsh|qalon|shubah|douri QUERY\n";
        return 2;
    }
    const QString assets = optionValue(args, "--assets", findAssetsFolder());
    std::shared_ptr<const SearchIndex> index;
    try {
        index = std::make_shared<const SearchIndex>(
            SearchIndex::load(QDir(assets).filePath(SearchIndex::assetPath(reading))));
    } catch (const ReaderError &error) {
        err << error.message() << '\n';
        return 2;
    }
    SearchResults results = VerseSearch(index).search(query);
    auto matches = results.hits.begin() + (results.referencedRow >= 0 ? 1 : 0);
    std::sort(matches, results.hits.end(), [](const SearchHit &a, const SearchHit &b) { return a.row < b.row; });
    for (const SearchHit &hit : results.hits) {
        const IndexedVerse &verse = index->verses()[std::size_t(hit.row)];
        out << verse.chapter << ':' << verse.verse << ' ' << verse.page << '\n';
    }
    return results.hits.empty() ? 1 : 0;
}

const ToolCommand
    command("search", "search --reading ID QUERY       print the verses a search finds: CHAPTER:VERSE PAGE", runSearch);

} // namespace
} // namespace lumara::tool
