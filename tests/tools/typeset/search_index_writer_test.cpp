#include "tools/typeset/search_index_writer.h"

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace lumara::typeset {
namespace {

QStringList words(const char16_t *text)
{
    return QString::fromUtf16(text).split(u' ', Qt::SkipEmptyParts);
}

struct GroupingCase {
    const char16_t *mushaf;
    const char16_t *standard;
    const char16_t *groups; // separated by |
};

TEST(SearchIndexWriter, GroupsTheStandardSpellingByMushafWord)
{
    const GroupingCase cases[] = {
        {u"ٱلۡحَمۡدُ لِلَّهِ رَبِّ", u"الحمد لله رب", u"الحمد|لله|رب"},
        // The mushaf joins what the standard spelling writes apart, at the start or inside.
        {u"أَوَلَا يَعۡلَمُونَ أَنَّ", u"أو لا يعلمون أن", u"أو لا|يعلمون|أن"},
        {u"قَالُوٓاْ أَوَلَوۡ كَانَ", u"قالوا أو لو كان", u"قالوا|أو لو|كان"},
        {u"هَٰٓأَنتُمۡ هَٰٓؤُلَآءِ", u"ها أنتم هؤلاء", u"ها أنتم|هؤلاء"},
        // The last mushaf word takes what is left; missing words leave groups empty.
        {u"يَبۡنَؤُمَّ", u"يا ابن أم", u"يا ابن أم"},
        {u"أ ب ج", u"أ ب", u"أ|ب|"},
    };
    for (const GroupingCase &c : cases)
        EXPECT_EQ(groupStandardWords(words(c.mushaf), words(c.standard)), QString::fromUtf16(c.groups).split(u'|'))
            << QString::fromUtf16(c.mushaf).toStdString();
}

} // namespace
} // namespace lumara::typeset
