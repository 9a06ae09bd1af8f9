// The hizbs and their divisions: found from handmade readings, and the tables written into the
// build's assets checked against each reading's own ۞ marks.
#include "tools/typeset/division_builder.h"

#include "tools/typeset/typeset_error.h"

#include <QDir>
#include <QSet>

#include <functional>

#include <gtest/gtest.h>

namespace lumara::typeset {
namespace {

const QString kMark = QStringLiteral("۞ ");
const QString kWords = QStringLiteral("كلمة كلمة");

using Edit = std::function<void(QList<VerseRecord> &)>;

// A reading whose 30 parts hold twice as many verses as divisions, every second one marked;
// part p is chapter p + 10 on page p. `edit` changes it before the divisions are built.
ReadingSource markedReading(const QString &id, const Edit &edit)
{
    ReadingSource source;
    source.id = id;
    const int verses = divisionKindOf(id) == DivisionKind::quarter ? 16 : 32;
    for (int part = 1; part <= 30; ++part) {
        for (int v = 0; v < verses; ++v) {
            VerseRecord verse;
            verse.chapter = part + 10;
            verse.verse = v + 1;
            verse.part = part;
            verse.firstPage = verse.lastPage = part;
            verse.text = (v > 0 && v % 2 == 0 ? kMark : QString()) + kWords;
            source.verses.append(verse);
        }
    }
    edit(source.verses);
    return source;
}

// Part 1 of a reading in quarters: chapter 1, then chapters 2 and 3 opening at its verses 8 and
// 10, around the hizb's second half whose mark (verse 9) is left out.
void openChaptersAroundTheSecondHizb(QList<VerseRecord> &verses)
{
    for (int v = 0; v < 16; ++v) {
        verses[v].chapter = v < 7 ? 1 : v < 9 ? 2 : 3;
        verses[v].verse = v < 7 ? v + 1 : v < 9 ? v - 6 : v - 8;
    }
    verses[8].text.remove(kMark);
}

TEST(DivisionBuilder, PutsAnUnmarkedQuarterAtTheChapterOpeningThatDividesMostEvenly)
{
    // Verse 7 is three times as long as the others: beginning the hizb's second half at
    // verse 8 leaves quarters 3 and 3 long around it, at verse 10 quarters 5 and 1.
    const DivisionTable table = buildDivisions(markedReading(QStringLiteral("hafs"), [](QList<VerseRecord> &verses) {
        openChaptersAroundTheSecondHizb(verses);
        verses[6].text += u' ' + kWords + u' ' + kWords;
    }));
    ASSERT_EQ(table.starts().size(), 240u);
    EXPECT_EQ(table.kind(), DivisionKind::quarter);
    EXPECT_EQ(table.starts()[3], (DivisionStart {1, 4, 1, 7, 1}));
    EXPECT_EQ(table.starts()[4], (DivisionStart {2, 1, 2, 1, 1}));
    EXPECT_EQ(table.starts()[8], (DivisionStart {3, 1, 12, 1, 2}));
    EXPECT_EQ(table.starts().back(), (DivisionStart {60, 4, 40, 15, 30}));
    EXPECT_EQ(table.ofVerse(2, 2), (Division {1, 2, 1}));
    EXPECT_EQ(table.ofPage(30), (Division {30, 60, 4}));
}

TEST(DivisionBuilder, RefusesAPrintInQuartersThatItsMarksDoNotDivide)
{
    const Edit edits[] = {
        [](QList<VerseRecord> &verses) { verses[1].text.prepend(kMark); }, // a ninth mark in part 1
        [](QList<VerseRecord> &verses) { verses[20].text.remove(kMark); }, // none, and no chapter opens
        [](QList<VerseRecord> &verses) { verses[16].part = 3; },           // part 2 missing
    };
    for (const Edit &edit : edits)
        EXPECT_THROW(buildDivisions(markedReading(QStringLiteral("hafs"), edit)), TypesetError);
}

TEST(DivisionBuilder, APrintInEighthsDepartsFromItsMarksAsLittleAsItMust)
{
    // A mark too many and one left out: eighths still, the extra mark dropped, the missing
    // division at the unmarked verse of the mark.
    const DivisionTable table = buildDivisions(markedReading(QStringLiteral("warsh"), [](QList<VerseRecord> &verses) {
        verses[1].text.prepend(kMark);
        verses[36].text.remove(kMark);
    }));
    EXPECT_EQ(table.kind(), DivisionKind::eighth);
    ASSERT_EQ(table.starts().size(), 480u);
    EXPECT_EQ(table.starts()[1].verse, 3);
    EXPECT_EQ(table.starts()[16 + 2], (DivisionStart {3, 3, 12, 5, 2}));
}

// The tables the typesetter wrote, against the marks of the source text: every mark begins a
// division, and a division without one begins a part or a chapter, except the few places
// where the print in eighths departs from its marks.
struct ReadingCase {
    const char *reading;
    std::size_t divisions;
    QSet<QPair<int, int>> marksLeftOut;
    QSet<QPair<int, int>> unmarkedInsideChapters;
};

TEST(DivisionAssets, AgreeWithTheMarksOfTheirText)
{
    const ReadingCase cases[] = {
        {"hafs", 240, {}, {}},         {"shubah", 240, {}, {}},       {"warsh", 480, {}, {{15, 23}}},
        {"qalon", 480, {{2, 13}}, {}}, {"douri", 480, {{9, 95}}, {}},
    };
    const QDir assets(QStringLiteral(LUMARA_ASSETS_DIR));
    for (const ReadingCase &c : cases) {
        const QString reading = QString::fromLatin1(c.reading);
        const ReadingSource source = loadReadingSource(QStringLiteral(LUMARA_MUSHAF_SOURCE_DIR), reading);
        const DivisionTable table = DivisionTable::load(assets.filePath(DivisionTable::assetPath(reading)));
        ASSERT_EQ(table.starts().size(), c.divisions) << c.reading;
        QSet<QPair<int, int>> starts;
        for (const DivisionStart &start : table.starts())
            starts.insert({start.chapter, start.verse});
        QSet<QPair<int, int>> marksLeftOut;
        QSet<QPair<int, int>> unmarkedInsideChapters;
        int part = 0;
        for (const VerseRecord &verse : source.verses) {
            const QPair<int, int> place(verse.chapter, verse.verse);
            const bool marked = verse.text.contains(u'۞');
            if (marked && !starts.contains(place))
                marksLeftOut.insert(place);
            if (!marked && starts.contains(place) && verse.part == part && verse.verse != 1)
                unmarkedInsideChapters.insert(place);
            part = verse.part;
        }
        EXPECT_EQ(marksLeftOut, c.marksLeftOut) << c.reading;
        EXPECT_EQ(unmarkedInsideChapters, c.unmarkedInsideChapters) << c.reading;
        // Each part begins a hizb, on the page of its first verse.
        for (const VerseRecord &verse : source.verses) {
            const Division division = table.ofVerse(verse.chapter, verse.verse);
            ASSERT_EQ(division.part, verse.part) << c.reading << " " << verse.chapter << ":" << verse.verse;
        }
    }
}

} // namespace
} // namespace lumara::typeset
