#include "tools/typeset/chapter_title.h"
#include "tools/typeset/reading_source.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>

using namespace lumara::typeset;

namespace {

const QString kSource = QStringLiteral(LUMARA_MUSHAF_SOURCE_DIR);

bool isVowelMark(QChar c)
{
    return c.unicode() >= 0x064B && c.unicode() <= 0x0652;
}

// Every chapter name of every reading comes out with its letters and none of the vowel marks
// the source scatters over them, the spellings of the lettered names kept.
TEST(ChapterTitle, EveryNameOfEveryReadingIsWrittenWithoutVowelMarks)
{
    if (!QDir(kSource).exists())
        GTEST_SKIP() << "no mushaf source at " << qPrintable(kSource);
    for (const QString reading : {"hafs", "warsh", "qalon", "shubah", "douri"}) {
        const ReadingSource source = loadReadingSource(kSource, reading);
        ASSERT_EQ(source.chapterNames.size(), 114);
        int marked = 0;
        for (int chapter = 1; chapter <= 114; ++chapter) {
            const QString given = source.chapterNames.at(chapter - 1);
            const QString name = titleChapterName(given);
            marked += std::any_of(given.begin(), given.end(), isVowelMark) ? 1 : 0;
            EXPECT_FALSE(std::any_of(name.begin(), name.end(), isVowelMark)) << qPrintable(reading) << ' ' << chapter;
            QString letters = given.trimmed();
            letters.removeIf(isVowelMark);
            EXPECT_EQ(name, letters) << qPrintable(reading) << ' ' << chapter;
        }
        // The source marks nearly every name, each differently.
        EXPECT_GE(marked, 100) << qPrintable(reading);
    }
}

TEST(ChapterTitle, KeepsTheMaddaOfLetteredNamesAndTheSmallAlef)
{
    EXPECT_EQ(titleChapterName(QStringLiteral("يسٓ ")), QStringLiteral("يسٓ"));
    EXPECT_EQ(titleChapterName(QStringLiteral("الرَّحمٰن")), QStringLiteral("الرحمٰن"));
    EXPECT_EQ(titleChapterName(QStringLiteral("النَّاس")), QStringLiteral("الناس"));
    EXPECT_EQ(titleChapterName(QStringLiteral("آل عِمران")), QStringLiteral("آل عمران"));
}

} // namespace
