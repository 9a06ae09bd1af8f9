/*
 * Checks foldArabic() against a table of text and expected result, both written as code point
 * escapes so that combining marks stay visible and in order. Most rows isolate one rule; the last
 * runs several together on a single word.
 */
#include "reader/search/arabic_folding.h"

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace lumara {
namespace {

// A mark that is dropped takes nothing else with it: in the annotation row the spaces around the
// removed signs remain, three in a row. The dagger alef is the exception among the marks, becoming
// a full alef. In the last row 11 code points become 7: four marks go, the alef wasla and the
// dagger alef turn into alef, and the other letters stay.
struct FoldingRule {
    const char *rule;
    const char16_t *text;
    const char16_t *folded;
};

// One row per folding rule.
const FoldingRule kRules[] = {
    {"vowel marks go", u"\u0643\u064E\u062A\u064F\u0628\u0650", u"\u0643\u062A\u0628"},
    {"tanween goes",
     u"\u0639\u0644\u064A\u0645\u064B\u0627 \u0639\u0644\u064A\u0645\u064C \u0639\u0644\u064A\u0645\u064D",
     u"\u0639\u0644\u064A\u0645\u0627 \u0639\u0644\u064A\u0645 \u0639\u0644\u064A\u0645"},
    {"shadda goes", u"\u0631\u0628\u0651", u"\u0631\u0628"},
    {"sukun and its Quranic form go", u"\u0642\u0644\u0652 \u0642\u0644\u06E1", u"\u0642\u0644 \u0642\u0644"},
    {"Quranic annotation marks go",
     u"\u0631\u064A\u0628\u06DB \u06DE \u06E9 \u0644\u0627\u06D6 \u062F\u0627\u0648\u06E5\u062F",
     u"\u0631\u064A\u0628   \u0644\u0627 \u062F\u0627\u0648\u062F"},
    {"madda and hamza marks go", u"\u0627\u0653 \u0627\u0654", u"\u0627 \u0627"},
    {"tatweel goes", u"\u0627\u0644\u0644\u0640\u0647", u"\u0627\u0644\u0644\u0647"},
    {"alef with hamza above is alef", u"\u0623\u062D\u062F", u"\u0627\u062D\u062F"},
    {"alef with hamza below is alef", u"\u0625\u0630\u0627", u"\u0627\u0630\u0627"},
    {"alef with madda is alef", u"\u0622\u0645\u0646", u"\u0627\u0645\u0646"},
    {"alef wasla is alef", u"\u0671\u0644\u062D\u0645\u062F", u"\u0627\u0644\u062D\u0645\u062F"},
    {"dagger alef is alef", u"\u0631\u062D\u0645\u0670\u0646", u"\u0631\u062D\u0645\u0627\u0646"},
    {"alef maksura is yeh", u"\u0645\u0648\u0633\u0649", u"\u0645\u0648\u0633\u064A"},
    {"waw with hamza is waw", u"\u0645\u0624\u0645\u0646", u"\u0645\u0648\u0645\u0646"},
    {"yeh with hamza is yeh", u"\u0628\u0626\u0631", u"\u0628\u064A\u0631"},
    {"Arabic-Indic digits are Latin digits", u"\u0662:\u0662\u0665\u0665", u"2:255"},
    {"Eastern Arabic-Indic digits are Latin digits", u"\u06F1\u06F8", u"18"},
    {"no-break space is a space", u"\u0631\u0628\u00A0\u0661", u"\u0631\u0628 1"},
    {"letters not named stay", u"\u0621\u0629\u0647 abc", u"\u0621\u0629\u0647 abc"},
    {"the mushaf's spelling folded whole", u"\u0671\u0644\u0635\u0651\u064E\u0644\u064E\u0648\u0670\u0629\u064E",
     u"\u0627\u0644\u0635\u0644\u0648\u0627\u0629"},
};

TEST(ArabicFolding, EachRule)
{
    // EXPECT lets the remaining rows run after a mismatch, and the rule's name tells which row
    // failed. fromUtf16 is given no length, so the texts have to end in a null, as literals do.
    for (const FoldingRule &rule : kRules)
        EXPECT_EQ(foldArabic(QString::fromUtf16(rule.text)), QString::fromUtf16(rule.folded)) << rule.rule;
}

} // namespace
} // namespace lumara
