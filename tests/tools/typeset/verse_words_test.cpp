#include "tools/typeset/reading_source.h"

#include <gtest/gtest.h>

using lumara::typeset::verseWords;

namespace {

struct WordsCase {
    const char *name;
    QString text;
    QStringList words;
};

class VerseWordsTest : public testing::TestWithParam<WordsCase> { };

TEST_P(VerseWordsTest, KeepsMarksWithTheirWord)
{
    EXPECT_EQ(verseWords(GetParam().text), GetParam().words);
}

const QString kNbsp(QChar(0x00A0));

INSTANTIATE_TEST_SUITE_P(
    Cases, VerseWordsTest,
    testing::Values(WordsCase {"EndMarkJoinedByNoBreakSpace",
                               QStringLiteral("قُلۡ هُوَ ٱللَّهُ\u00A0١"),
                               {QStringLiteral("قُلۡ"), QStringLiteral("هُوَ"), QStringLiteral("ٱللَّهُ\u00A0١")}},
                    // Some verses set their number off with an ordinary space.
                    WordsCase {"StrayVerseNumber",
                               QStringLiteral("تَكۡبِيرًا ١١٠"),
                               {QStringLiteral("تَكۡبِيرًا") + kNbsp + QStringLiteral("١١٠")}},
                    // A double space marks the page break; a lone pause mark before it stays with its word.
                    WordsCase {
                        "PageBreakAfterStrayPauseMark",
                        QStringLiteral("ٱلسَّبِيلَ ۚ  وَٱللَّهُ"),
                        {QStringLiteral("ٱلسَّبِيلَ") + kNbsp + QStringLiteral("ۚ"), QString(), QStringLiteral("وَٱللَّهُ")}}),
    [](const testing::TestParamInfo<WordsCase> &info) { return std::string(info.param.name); });

} // namespace
