#include "reader/search/verse_text.h"

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace lumara {
namespace {

// The words of 2:255's opening as the mushaf writes them, a pause mark kept with its word by
// a no-break space.
TEST(VerseText, ClipboardKeepsEveryMarkAndAddsTheReference)
{
    IndexedVerse verse;
    verse.chapter = 2;
    verse.verse = 255;
    verse.words = QString::fromUtf16(u"ٱللَّهُ لَآ إِلَٰهَ إِلَّا هُوَ ٱلۡحَيُّ ٱلۡقَيُّومُۚ").split(u' ');
    verse.standardWords = QString::fromUtf16(u"الله|لا|إله|إلا|هو|الحي|القيوم").split(u'|');
    EXPECT_EQ(verseClipboardText(verse), QString::fromUtf16(u"﴿ٱللَّهُ لَآ إِلَٰهَ إِلَّا هُوَ ٱلۡحَيُّ ٱلۡقَيُّومُۚ﴾ [البقرة: ٢٥٥]"));
    EXPECT_EQ(verseStandardClipboardText(verse), QString::fromUtf16(u"﴿الله لا إله إلا هو الحي القيوم﴾ [البقرة: ٢٥٥]"));
    verse.standardWords.clear();
    EXPECT_EQ(verseStandardClipboardText(verse), verseClipboardText(verse));
}

} // namespace
} // namespace lumara
