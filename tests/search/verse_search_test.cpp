#include "reader/search/verse_search.h"

#include <gtest/gtest.h>

namespace lumara {
namespace {

IndexedVerse verse(int chapter, int number, int page, const char16_t *words, const char16_t *standard)
{
    IndexedVerse v {
        chapter, number, page, QString::fromUtf16(words).split(u' '), QString::fromUtf16(standard).split(u'|'), {}};
    for (qsizetype w = 0; w < v.words.size(); ++w)
        v.boxes.push_back({page, QRect(int(900 - 60 * w), 100, 50, 92)});
    return v;
}

// A few verses as the mushaf and the standard spelling write them.
std::shared_ptr<const SearchIndex> smallIndex()
{
    return std::make_shared<const SearchIndex>(std::vector<IndexedVerse> {
        verse(1, 1, 1, u"بِسۡمِ ٱللَّهِ ٱلرَّحۡمَٰنِ ٱلرَّحِيمِ", u"بسم|الله|الرحمن|الرحيم"),
        verse(2, 3, 2, u"ٱلَّذِينَ يُؤۡمِنُونَ بِٱلۡغَيۡبِ وَيُقِيمُونَ ٱلصَّلَوٰةَ", u"الذين|يؤمنون|بالغيب|ويقيمون|الصلاة"),
        verse(2, 21, 4, u"يَٰٓأَيُّهَا ٱلنَّاسُ ٱعۡبُدُواْ رَبَّكُمُ", u"يا أيها|الناس|اعبدوا|ربكم"),
        verse(2, 77, 12, u"أَوَلَا يَعۡلَمُونَ", u"أو لا|يعلمون"),
        verse(18, 1, 293, u"ٱلۡحَمۡدُ لِلَّهِ", u"الحمد|لله"),
        verse(112, 1, 604, u"قُلۡ هُوَ ٱللَّهُ أَحَدٌ", u"قل|هو|الله|أحد"),
        verse(114, 1, 604, u"قُلۡ أَعُوذُ بِرَبِّ ٱلنَّاسِ", u"قل|أعوذ|برب|الناس"),
    });
}

struct SearchCase {
    const char16_t *query;
    std::vector<int> rows;       // hits in order
    std::vector<int> firstWords; // the first hit's words
    bool firstWhole = true;
    int referencedRow = -1;
};

TEST(VerseSearch, FindsVersesAndTheirWords)
{
    const SearchCase cases[] = {
        // The standard spelling, and the mushaf's folded.
        {u"الصلاة", {1}, {4}},
        {u"الصلواة", {1}, {4}},
        {u"قل هو الله احد", {5}, {0, 1, 2, 3}},
        {u"قل", {5, 6}, {0}},
        // Spaces where the standard spelling writes apart what the mushaf joins, or not.
        {u"يا ايها الناس", {2}, {0, 1}},
        {u"ياأيها", {2}, {0}},
        {u"يايها", {2}, {0}},
        {u"أيها", {2}, {0}},
        {u"او لا", {3}, {0}},
        {u"اولا يعلمون", {3}, {0, 1}},
        // Where the text has a space the query needs one.
        {u"هوالله", {}, {}},
        // Whole words first, then parts of words, each in book order.
        {u"لله", {4, 0, 5}, {1}},
        {u"حمن", {0}, {2}, false},
        // References: the named verse first, whether or not its words match.
        {u"2:3", {1}, {}, true, 1},
        {u"١١٢:١", {5}, {}, true, 5},
        {u"البقرة 77", {3}, {}, true, 3},
        {u"الكهف", {4}, {}, true, 4},
        // A named verse that also matches is listed once, first, with its words.
        {u"الناس", {6, 2}, {3}, true, 6},
        // A reference to a verse this reading lacks finds nothing by itself.
        {u"2:255", {}, {}},
        // Two letters match whole words only: لا in 2:77's standard spelling, not in الصلاة.
        {u"لا", {3}, {0}},
        {u"ال", {}, {}},
        // One letter is too little to search the text with.
        {u"ق", {}, {}},
        {u"ا", {}, {}},
        {u"", {}, {}},
        {u"  ", {}, {}},
    };
    const VerseSearch search(smallIndex());
    for (const SearchCase &c : cases) {
        const QString query = QString::fromUtf16(c.query);
        const SearchResults results = search.search(query);
        std::vector<int> rows;
        for (const SearchHit &hit : results.hits)
            rows.push_back(hit.row);
        EXPECT_EQ(rows, c.rows) << query.toStdString();
        EXPECT_EQ(results.referencedRow, c.referencedRow) << query.toStdString();
        if (!results.hits.empty() && !rows.empty()) {
            EXPECT_EQ(results.hits.front().words, c.firstWords) << query.toStdString();
            EXPECT_EQ(results.hits.front().wholeWord, c.firstWhole) << query.toStdString();
        }
    }
}

TEST(SearchIndex, WritesAndReadsBackEveryField)
{
    const std::vector<IndexedVerse> verses = smallIndex()->verses();
    const SearchIndex read = SearchIndex::parse(QString::fromUtf8(SearchIndex::write(verses)), "index");
    ASSERT_EQ(read.verses().size(), verses.size());
    for (std::size_t i = 0; i < verses.size(); ++i) {
        EXPECT_EQ(read.verses()[i].words, verses[i].words);
        EXPECT_EQ(read.verses()[i].standardWords, verses[i].standardWords);
        EXPECT_EQ(read.verses()[i].boxes, verses[i].boxes);
        EXPECT_EQ(read.verses()[i].page, verses[i].page);
    }
    EXPECT_EQ(read.rowOf(2, 21), 2);
    EXPECT_EQ(read.rowOf(2, 22), -1);
    EXPECT_EQ(read.rowOf(115, 1), -1);
    EXPECT_EQ(read.wordsOnPage(4).size(), 4u);
}

TEST(SearchIndex, NamesTheBrokenLine)
{
    const char *broken[] = {
        "no header\n",
        "lumara-search-index\t1\n1\t1\t1\ta b\t\t1:0,0,1,1\n",  // two words, one box
        "lumara-search-index\t1\n1\t1\t1\ta\tx|y\t1:0,0,1,1\n", // two spellings for one word
        "lumara-search-index\t1\n1\tx\t1\ta\t\t1:0,0,1,1\n",    // not a number
        "lumara-search-index\t1\n1\t1\t605\ta\t\t1:0,0,1,1\n",  // no such page
        "lumara-search-index\t1\n1\t1\t1\ta\t\t1:0,0,1\n",      // a box of three numbers
    };
    for (const char *text : broken) {
        try {
            SearchIndex::parse(QString::fromUtf8(text), "index");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::exception &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith("index")) << error.what();
        }
    }
}

} // namespace
} // namespace lumara
