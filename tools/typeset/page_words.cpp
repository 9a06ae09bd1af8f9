/*
 * Spreads a reading's verses over its pages as words, each with the lines it may stand on. A verse
 * collects its words in a buffer, which is flushed to the page at the break mark and again at the
 * end of the verse; the flush gives the words their lines. Words are appended as they come, so
 * their order on a page is the order of the verses in the source.
 */
#include "tools/typeset/page_words.h"

#include "tools/typeset/page_geometry.h"
#include "tools/typeset/typeset_error.h"

namespace lumara::typeset {

namespace {

constexpr int kPageCount = 604;

} // namespace

std::vector<PageText> splitIntoPages(const ReadingSource &source)
{
    std::vector<PageText> pages(kPageCount);
    for (const VerseRecord &verse : source.verses) {
        if (verse.verse == 1)
            pages[verse.firstPage - 1].openings.push_back({verse.chapter, verse.lineStart});

        // The verse's words on each of its pages; an empty word marks a page break.
        int page = verse.firstPage;
        std::vector<PageWord> piece;
        const auto fail = [&](const QString &what) {
            return TypesetError(QStringLiteral("%1 page %2: chapter %3 verse %4 %5")
                                    .arg(source.id)
                                    .arg(page)
                                    .arg(verse.chapter)
                                    .arg(verse.verse)
                                    .arg(what));
        };
        const auto flush = [&](int firstLine, int lastLine) {
            if (piece.empty())
                throw fail(QStringLiteral("has no words there"));
            // One word cannot stand both on the first line and on a different last one.
            if (piece.size() == 1 && firstLine != lastLine)
                throw fail(QStringLiteral("has one word for lines %1-%2").arg(firstLine).arg(lastLine));
            for (PageWord &word : piece) {
                word.firstLine = firstLine;
                word.lastLine = lastLine;
            }
            // The first word starts the verse's first line here, the last ends its last line.
            piece.front().lastLine = firstLine;
            piece.back().firstLine = lastLine;
            auto &target = pages[page - 1].words;
            target.insert(target.end(), piece.begin(), piece.end());
            piece.clear();
        };
        const bool runsOver = verse.lastPage != verse.firstPage;
        int number = 0;
        for (const QString &word : verseWords(verse.text)) {
            if (word.isEmpty()) {
                // Only the first empty word moves on; after it, page is lastPage and further ones
                // are skipped.
                if (runsOver && page == verse.firstPage) {
                    flush(verse.lineStart, geometry::kLinesPerPage);
                    page = verse.lastPage;
                }
                continue;
            }
            // Numbering runs on across a page break. Braces evaluate left to right, so number == 1
            // sees the raised count.
            piece.push_back({word, {verse.chapter, verse.verse, ++number}, 0, 0, number == 1, false});
        }
        if (runsOver && page == verse.firstPage)
            throw TypesetError(QStringLiteral("%1: chapter %2 verse %3 runs over a page break without a break mark")
                                   .arg(source.id)
                                   .arg(verse.chapter)
                                   .arg(verse.verse));
        if (!piece.empty())
            piece.back().endsVerse = true;
        flush(runsOver ? 1 : verse.lineStart, verse.lineEnd);
    }
    return pages;
}

} // namespace lumara::typeset
