/*
 * Runs parseVerseReference over one table of queries and compares each result with the expected
 * chapter and verse, or with none. The accepted queries give two numbers, or a chapter name with
 * or without a verse number. The refused ones show where a query stops being a reference, so that
 * it can be searched as text instead. Each query stands alone, and a failure prints it.
 */
#include "reader/search/verse_reference.h"

#include <QString>

#include <gtest/gtest.h>

namespace lumara {
namespace {

// An empty reference means the query must not be taken for one.
struct ReferenceCase {
    const char16_t *query;
    std::optional<VerseReference> reference;
};

TEST(VerseReference, EveryForm)
{
    // Digits may be Western or Arabic-Indic, and may follow a name without a space. Vowel marks, a
    // leading word for sura, and a missing hamza or space in the name make no difference. A name
    // alone means verse 1, even the single letter that names chapter 38. A lone number, a chapter
    // outside 1 to 114, verse 0, or a name followed by another word gives nothing.
    const ReferenceCase cases[] = {
        {u"2:255", VerseReference {2, 255}},
        {u" 2 : 255 ", VerseReference {2, 255}},
        {u"\u0662:\u0662\u0665\u0665", VerseReference {2, 255}},
        {u"18.10", VerseReference {18, 10}},
        {u"114/6", VerseReference {114, 6}},
        {u"\u0627\u0644\u0628\u0642\u0631\u0629 255", VerseReference {2, 255}},
        {u"\u0627\u0644\u0628\u0642\u0631\u0629 \u0662\u0665\u0665", VerseReference {2, 255}},
        {u"\u0627\u0644\u0628\u064E\u0642\u064E\u0631\u064E\u0629\u0662\u0665\u0665", VerseReference {2, 255}},
        {u"\u0633\u0648\u0631\u0629 \u0627\u0644\u0628\u0642\u0631\u0629 255", VerseReference {2, 255}},
        {u"\u0627\u0644\u0643\u0647\u0641", VerseReference {18, 1}},
        {u"\u0627\u0644 \u0639\u0645\u0631\u0627\u0646 7", VerseReference {3, 7}},
        {u"\u0622\u0644\u0639\u0645\u0631\u0627\u0646", VerseReference {3, 1}},
        {u"\u0627\u0644\u0627\u0633\u0631\u0627\u0621 1", VerseReference {17, 1}},
        {u"\u0635", VerseReference {38, 1}},
        {u"0:1", std::nullopt},
        {u"115:1", std::nullopt},
        {u"2:0", std::nullopt},
        {u"2:", std::nullopt},
        {u"255", std::nullopt},
        {u"\u0627\u0644\u0635\u0644\u0627\u0629", std::nullopt},
        {u"\u0627\u0644\u0628\u0642\u0631\u0629 \u0627\u0644\u0635\u0641\u0631\u0627\u0621", std::nullopt},
        {u"", std::nullopt},
    };
    for (const ReferenceCase &c : cases) {
        const QString query = QString::fromUtf16(c.query);
        const std::optional<VerseReference> found = parseVerseReference(query);
        EXPECT_EQ(found.has_value(), c.reference.has_value()) << query.toStdString();
        // Both must be present before either is dereferenced; a mismatch in presence has already
        // been reported above.
        if (found && c.reference) {
            EXPECT_EQ(found->chapter, c.reference->chapter) << query.toStdString();
            EXPECT_EQ(found->verse, c.reference->verse) << query.toStdString();
        }
    }
}

} // namespace
} // namespace lumara
