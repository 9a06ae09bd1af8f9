#pragma once

#include "tools/typeset/reading_source.h"
#include "tools/typeset/svg_page_reader.h"

#include <QByteArray>
#include <QHash>
#include <QRectF>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace lumara::typeset {

class GlyphShaper;
struct ShapedWord;

using VerseKey = std::pair<int, int>; // chapter, verse

// Word numbers as the mushaf source's README counts them: the tokens of a verse text split
// at spaces and no-break spaces that hold an Arabic letter; a token without one belongs to
// the word before it. For each word of verseWords(text) (empty words included), the
// numbers of the first and last counted word it holds.
std::vector<std::pair<int, int>> countedWordSpans(const QStringList &words);
// How many counted words a verse text holds.
int countedWordCount(const QString &verseText);

// One word of the text as a page image draws it, in page units.
struct DrawnWord {
    int chapter = 0;
    int verse = 0;
    int firstNumber = 0; // counted word numbers (see countedWordSpans) it holds
    int lastNumber = 0;
    double left = 0; // its advance box: where the pen starts and ends, lengthened joins included
    double right = 0;
    QRectF ink; // the box around the ink of its glyphs (the bars of lengthened joins lie within)
    // Marked for prostration (U+06E4 in hafs, shubah and douri): the font draws a line over
    // the word that runs on over its neighbours.
    bool overlined = false;
    int letters = 0;                 // its Arabic letters
    int places = 0;                  // the joins of it the typesetter may lengthen
    std::vector<double> elongations; // the lengths of its lengthened joins, left to right
};

// One line of verse text: the verse groups sharing a baseline.
struct DrawnLine {
    int number = 0;               // counting the page's verse, title and basmala lines from the top
    double scale = 0;             // page units per font unit
    double naturalSpace = 0;      // the font's space in page units at this scale
    double em = 0;                // the font's em in page units at this scale
    bool endsChapter = false;     // its last word ends its chapter's last verse
    std::vector<DrawnWord> words; // reading order: right to left
};

// Cuts the verse groups of page images back into the words of their verses: each group's
// glyph uses, in order, are the uses of the verse's next words, each word its glyphs'
// uses (`useIds` gives the ids one glyph is drawn with) in visual order; where a glyph stands
// further along than its word's shape puts it, a join before it was lengthened. A verse's
// words are consumed across its lines and pages, so one reader reads the pages of one reading
// in order.
class DrawnWordReader {
public:
    using UseIds = std::function<std::vector<QByteArray>(std::uint32_t glyph)>;

    // Words are shaped with `shaper`, which must hold the reading's font.
    DrawnWordReader(const ReadingSource &source, GlyphShaper &shaper, UseIds useIds);

    // The page's verse lines. A group whose uses do not follow its verse's words adds a
    // failure naming the page and verse, and its line is left out.
    std::vector<DrawnLine> read(int page, const PageImageContent &content, QStringList &failures);

private:
    struct Word {
        const ShapedWord *shape = nullptr;
        std::vector<std::vector<QByteArray>> glyphIds; // per glyph of shape
        int firstNumber = 0;
        int lastNumber = 0;
        bool overlined = false;
        int letters = 0;
        int places = 0;
    };
    struct Verse {
        std::vector<Word> words;
        std::size_t next = 0; // the first word not yet met
        bool broken = false;  // drawn out of step with its words: not read further
    };

    Verse *verse(const VerseKey &key);
    // Cuts one group into words appended to `line`; false when its uses do not follow.
    bool readGroup(const DrawnGroup &group, Verse &verse, const VerseKey &key, DrawnLine &line);
    QRectF inkOf(std::uint32_t glyph, double x, double y, const DrawnGroup &group);

    QString _reading;
    GlyphShaper &_shaper;
    UseIds _useIds;
    int _em = 1000;
    std::map<VerseKey, QString> _texts;
    std::map<int, int> _lastVerses; // per chapter
    std::map<VerseKey, Verse> _verses;
};

} // namespace lumara::typeset
