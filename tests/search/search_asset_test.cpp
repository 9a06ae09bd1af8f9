// The search indexes the typesetter wrote into the build's assets: every reading's words with
// their boxes on the page, found by the search where the page shows them.
#include "reader/pages/verse_location_parser.h"
#include "reader/platform/asset_reader.h"
#include "reader/search/verse_search.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace lumara {
namespace {

// Word boxes and verse areas are compared in this page's coordinates; the width is also handed to
// the verse-location parser.
constexpr int kPageWidth = 1000;
constexpr int kPageHeight = 1620;

// Loads the index from disk at each call. If LUMARA_ASSETS is unset the path is taken from the
// current directory. The index is returned shared because VerseSearch takes it that way.
std::shared_ptr<const SearchIndex> readingIndex(const QString &reading)
{
    const QDir assets(qEnvironmentVariable("LUMARA_ASSETS"));
    return std::make_shared<const SearchIndex>(SearchIndex::load(assets.filePath(SearchIndex::assetPath(reading))));
}

// What one reading's index must hold: the exact number of verses, and whether its verses carry
// standard-spelling words beside the mushaf's.
struct ReadingCase {
    const char *reading;
    std::size_t verses;
    bool standardSpelling;
};

// The readings divide the text differently, so the counts differ: 6236, 6214 or 6217 verses.
const ReadingCase kReadings[] = {
    {"hafs", 6236, true},   {"warsh", 6214, false}, {"qalon", 6214, false},
    {"shubah", 6236, true}, {"douri", 6217, false},
};

TEST(SearchAssets, EveryWordHasItsBoxOnItsPage)
{
    for (const ReadingCase &c : kReadings) {
        const auto index = readingIndex(c.reading);
        // The assertions here are fatal: the first bad verse ends the whole test, and later
        // readings are not checked.
        ASSERT_EQ(index->verses().size(), c.verses) << c.reading;
        for (const IndexedVerse &verse : index->verses()) {
            const QString where = QStringLiteral("%1 %2:%3").arg(c.reading).arg(verse.chapter).arg(verse.verse);
            ASSERT_EQ(verse.standardWords.isEmpty(), !c.standardSpelling) << where.toStdString();
            // A verse's page is the page of its first word, even when the verse runs on to the
            // next one.
            ASSERT_EQ(verse.boxes.front().page, verse.page) << where.toStdString();
            for (std::size_t w = 0; w < verse.boxes.size(); ++w) {
                const WordBox &word = verse.boxes[w];
                // QRect::contains accepts a box touching the edge, so x may run from 0 to 999 and
                // y from 0 to 1619. A box without width or height is refused separately.
                ASSERT_TRUE(QRect(0, 0, kPageWidth, kPageHeight).contains(word.box) && !word.box.isEmpty())
                    << where.toStdString() << " word " << w;
                // A verse may cross one page break, not two: one that starts on page 50 may have
                // words on 50 and 51 only.
                ASSERT_TRUE(word.page == verse.page || word.page == verse.page + 1) << where.toStdString();
                // Along a line the words run right to left.
                if (w > 0 && word.page == verse.boxes[w - 1].page && word.box.top() == verse.boxes[w - 1].box.top()) {
                    // Two words count as on one line when their boxes have the same top. Comparing
                    // centres lets neighbouring boxes overlap a little while their order still
                    // holds.
                    ASSERT_LT(word.box.center().x(), verse.boxes[w - 1].box.center().x()) << where.toStdString();
                }
            }
        }
    }
}

// قل هو الله احد: chapter 112 verse 1, all four words on the last page, on one line.
TEST(SearchAssets, MatchedWordsStandOnThePageOfEachReading)
{
    // Written without vowel marks, so the match depends on the search folding the spelling of all
    // five readings, including those with no standard words.
    const QString query = QString::fromUtf16(u"قل هو الله احد");
    for (const ReadingCase &c : kReadings) {
        const auto index = readingIndex(c.reading);
        const SearchResults results = VerseSearch(index).search(query);
        ASSERT_FALSE(results.hits.empty()) << c.reading;
        const SearchHit &hit = results.hits.front();
        // A hit's row is an index into verses(), and its words are zero-based positions within
        // that verse.
        const IndexedVerse &verse = index->verses()[std::size_t(hit.row)];
        EXPECT_EQ(verse.chapter, 112) << c.reading;
        EXPECT_EQ(verse.verse, 1) << c.reading;
        EXPECT_EQ(verse.page, 604) << c.reading;
        EXPECT_EQ(hit.words, (std::vector<int> {0, 1, 2, 3})) << c.reading;
        const std::vector<PageWordBox> page = index->wordsOnPage(604);
        // The page also holds words of other verses, so the first entry with the hit's row is
        // looked up. It must be the verse's word 0, with the same box.
        const auto first =
            std::find_if(page.begin(), page.end(), [&](const PageWordBox &w) { return w.row == hit.row; });
        ASSERT_NE(first, page.end()) << c.reading;
        EXPECT_EQ(first->box, verse.boxes.front().box) << c.reading;
    }
}

// On hafs, whose pages have verse-location files, each word lies inside its verse's area.
TEST(SearchAssets, HafsWordBoxesLieInTheirVersesAreas)
{
    const auto index = readingIndex("hafs");
    const QDir assets(qEnvironmentVariable("LUMARA_ASSETS"));
    // The location files are named by the bare page number, such as db/50.
    for (const int page : {1, 2, 50, 255, 293, 604}) {
        QFile file(assets.filePath(QStringLiteral("db/%1").arg(page)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page;
        const QList<VerseLocationEntry> entries =
            parseVerseLocations(decodeUtf8(file.readAll(), file.fileName()), kPageWidth, file.fileName());
        const std::vector<PageWordBox> words = index->wordsOnPage(page);
        ASSERT_FALSE(words.empty()) << page;
        for (const PageWordBox &word : words) {
            const IndexedVerse &verse = index->verses()[std::size_t(word.row)];
            // Entries are matched by chapter and verse, since a row of the index says nothing
            // about a position in the location file.
            const auto entry = std::find_if(entries.begin(), entries.end(), [&](const VerseLocationEntry &e) {
                return e.chapter == verse.chapter && e.verse == verse.verse;
            });
            // Fatal, because the next check dereferences the entry.
            ASSERT_NE(entry, entries.end()) << page;
            // Only the centre must lie inside, so a box may reach a little over its verse's edge.
            // QRectF gives the exact centre: for a box 50 wide at 0 it is 25, where QRect's
            // integer centre is 24.
            EXPECT_TRUE(entry->region.contains(QRectF(word.box).center()))
                << "page " << page << " " << verse.chapter << ":" << verse.verse << " word " << word.word;
        }
    }
}

} // namespace
} // namespace lumara
