#include "tools/typeset/kashida_points.h"

#include <algorithm>
#include <cstdlib>

namespace lumara::typeset {

namespace {

constexpr QChar kTatweel(0x0640);
constexpr QChar kLam(0x0644);
// Positions may differ by rounding between the two shapings.
constexpr int kPositionTolerance = 1;
constexpr std::size_t kShortestLengthenedWord = 3; // letters
// A letter's ink across a bar's end thicker than this many tatweels is a stem, not a stroke.
constexpr double kThickestStroke = 2.0;

bool isBaseLetter(QChar c)
{
    if (c.isMark())
        return false;
    // Quranic annotation signs (small high letters, small waw and yeh, pause marks) sit on
    // the letters like marks.
    const char16_t u = c.unicode();
    return !(u >= 0x06D6 && u <= 0x06ED) && u != 0x00A0 && u != u' ';
}

bool isArabicLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0621 && u <= 0x064A) || (u >= 0x0671 && u <= 0x06D3) || (u >= 0x06FA && u <= 0x06FF);
}

bool joinsLeft(QChar c)
{
    return c.joiningType() == QChar::Joining_Dual || c.joiningType() == QChar::Joining_Causing;
}

bool joinsRight(QChar c)
{
    const QChar::JoiningType type = c.joiningType();
    return type == QChar::Joining_Dual || type == QChar::Joining_Right || type == QChar::Joining_Causing;
}

bool isAlef(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x0627 || u == 0x0622 || u == 0x0623 || u == 0x0625 || (u >= 0x0671 && u <= 0x0673);
}

bool isOneOf(QChar c, std::u16string_view letters)
{
    return letters.find(c.unicode()) != std::u16string_view::npos;
}

// A one-letter prefix (bi-, ta-, fa-, ka-, li-) joined to the alef that begins the word after
// it: the prefix is a word of its own to the eye, and its join is never drawn out.
bool isPrefixBeforeAlef(QChar first, QChar second)
{
    return (isOneOf(first, u"\u0628\u062A\u0641\u0643\u0644") && isOneOf(second, u"\u0671\u0623\u0625\u0622"))
        || (first == QChar(0x0641) && second == QChar(0x0627));
}

// How good a place the join between `before` and `after` is; `afterIsFinal` when `after`
// ends the run of joined letters.
int joinPriority(QChar before, QChar after, bool afterIsFinal)
{
    if (before == kTatweel || isOneOf(before, u"\u0633\u0634\u0635\u0636\u0643"))
        return 0;
    if (!afterIsFinal)
        return 6;
    if (isOneOf(after, u"\u0647\u0629\u062F\u0630"))
        return 1;
    if (isAlef(after) || isOneOf(after, u"\u0637\u0638\u0644\u0643"))
        return 2;
    if (isOneOf(after, u"\u0631\u0632\u064A\u0649\u06D2"))
        return 3;
    if (isOneOf(after, u"\u0648\u0624\u0639\u063A\u0642\u0641"))
        return 4;
    return 5;
}

// The glyphs of `lengthened` are those of `plain` with one more at `bar`, the ones after it
// moved right by the bar's advance: the join was lengthened and nothing else changed.
bool onlyLengthened(const ShapedWord &plain, const ShapedWord &lengthened, std::size_t bar)
{
    if (lengthened.glyphs.size() != plain.glyphs.size() + 1)
        return false;
    const int shift = lengthened.glyphs[bar].advance;
    for (std::size_t i = 0; i < plain.glyphs.size(); ++i) {
        const ShapedGlyph &a = plain.glyphs[i];
        const ShapedGlyph &b = lengthened.glyphs[i < bar ? i : i + 1];
        const int moved = i < bar ? 0 : shift;
        if (a.glyph != b.glyph || std::abs(a.x + moved - b.x) > kPositionTolerance
            || std::abs(a.y - b.y) > kPositionTolerance)
            return false;
    }
    return true;
}

// Whether letter k of the word begins it, or follows only a waw of conjunction (wa-bi-...).
bool startsWord(const QString &word, const std::vector<qsizetype> &letters, std::size_t k)
{
    return k == 0 || (k == 1 && word.at(letters[0]) == QChar(0x0648));
}

enum class Side { left, right };

// The stroke of the letter beside the tatweel at `bar` where the bar's end on `side` lies
// within it, from the tatweel's baseline: the stretch of the letter's ink across that end that
// overlaps the tatweel's own band most. Where the letter has no such stroke (or only a much
// thicker one, a stem), the tatweel's own top and bottom.
InkSpan strokeMet(GlyphShaper &shaper, const ShapedWord &lengthened, std::size_t bar, Side side)
{
    const ShapedGlyph &tatweel = lengthened.glyphs[bar];
    const InkSpan own {tatweel.ink.top, tatweel.ink.bottom};
    const double thickness = own.bottom - own.top;
    if (thickness <= 0)
        return own;
    // The letter: the nearest glyph with an advance on that side, passing over its marks.
    const ShapedGlyph *letter = nullptr;
    if (side == Side::left) {
        for (std::size_t i = bar; i-- > 0 && !letter;)
            letter = lengthened.glyphs[i].advance > 0 ? &lengthened.glyphs[i] : nullptr;
    } else {
        for (std::size_t i = bar + 1; i < lengthened.glyphs.size() && !letter; ++i)
            letter = lengthened.glyphs[i].advance > 0 ? &lengthened.glyphs[i] : nullptr;
    }
    if (!letter)
        return own;
    const double end = tatweel.x + (side == Side::left ? tatweel.ink.left : tatweel.ink.right);
    const double dy = letter->y - tatweel.y;
    const InkSpan met = shaper.inkAcross(letter->glyph, end - letter->x, own.top - dy, own.bottom - dy);
    if (met.isEmpty() || met.bottom - met.top > kThickestStroke * thickness)
        return own;
    return {met.top + dy, met.bottom + dy};
}

} // namespace

std::vector<KashidaPoint> findKashidaPoints(GlyphShaper &shaper, const QString &word, const ShapedWord &shaped)
{
    std::vector<qsizetype> letters;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (isBaseLetter(word.at(i)))
            letters.push_back(i);
    }
    std::vector<KashidaPoint> points;
    // Words of one or two letters are never drawn out: the bar would outweigh the word.
    const auto arabicLetters = std::count_if(word.begin(), word.end(), isArabicLetter);
    if (std::size_t(arabicLetters) < kShortestLengthenedWord)
        return points;
    for (std::size_t k = 0; k + 1 < letters.size(); ++k) {
        const QChar before = word.at(letters[k]);
        const QChar after = word.at(letters[k + 1]);
        if (!joinsLeft(before) || !joinsRight(after) || (before == kLam && isAlef(after))
            || (startsWord(word, letters, k) && isPrefixBeforeAlef(before, after)))
            continue;
        const bool afterIsFinal = k + 2 >= letters.size() || !joinsLeft(after) || !joinsRight(word.at(letters[k + 2]));
        // The tatweel goes right before the second letter, after the first letter's marks.
        const qsizetype at = letters[k + 1];
        const ShapedWord lengthened = shaper.shapeOnce(word.left(at) + kTatweel + word.mid(at));
        const auto bar = std::find_if(lengthened.glyphs.begin(), lengthened.glyphs.end(),
                                      [&](const ShapedGlyph &g) { return g.cluster == int(at); });
        if (bar == lengthened.glyphs.end())
            continue;
        const std::size_t barIndex = std::size_t(bar - lengthened.glyphs.begin());
        if (bar->advance <= 0 || !onlyLengthened(shaped, lengthened, barIndex))
            continue;
        points.push_back({int(barIndex), joinPriority(before, after, afterIsFinal), bar->advance, bar->x, bar->y,
                          bar->ink, strokeMet(shaper, lengthened, barIndex, Side::left),
                          strokeMet(shaper, lengthened, barIndex, Side::right)});
    }
    // Best first; among equals the later join, nearer the word's end, as scribes prefer.
    std::stable_sort(points.begin(), points.end(), [](const KashidaPoint &a, const KashidaPoint &b) {
        return a.priority != b.priority ? a.priority < b.priority : a.glyphIndex < b.glyphIndex;
    });
    return points;
}

} // namespace lumara::typeset
