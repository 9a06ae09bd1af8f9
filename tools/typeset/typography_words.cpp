/*
 * Recovers the words of verse lines from the glyphs drawn on a page. Each verse's text is shaped
 * once into the glyph ids it should draw; readGroup() then walks the drawn uses alongside them and
 * takes edges, ink and lengthened joins from where the glyphs stand. The place reached in a verse
 * is kept between groups and between calls of read(), so the parts of a verse have to arrive in
 * text order. Once the glyphs disagree with the text, the verse is marked broken and the lines it
 * touches from there on are left out.
 */
#include "tools/typeset/typography_words.h"

#include "tools/typeset/font_em.h"
#include "tools/typeset/glyph_shaper.h"
#include "tools/typeset/kashida_points.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <set>

namespace lumara::typeset {

namespace {

constexpr QChar kProstrationOverline(0x06E4);
// A glyph drawn this many outline units or more further along than its word's shape puts it
// follows a lengthened join; less is the rounding of positions to the outline grid.
constexpr double kLeastElongation = 1.5;

// The vowel marks from U+064B up to U+0670 lie between the ranges, so a token made up of such
// marks alone is not counted as a word.
bool isCountedLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0621 && u <= 0x064A) || (u >= 0x0671 && u <= 0x06D3) || (u >= 0x06FA && u <= 0x06FF);
}

// The classes of the groups that take a line of their own: verses, titles and basmalas.
const QRegularExpression &lineClass()
{
    static const QRegularExpression pattern(QStringLiteral("^(v\\d+-\\d+|t\\d+|b\\d+)$"));
    return pattern;
}

// Writes `key` only on a full match: "v2-255" gives chapter 2, verse 255, while titles and
// basmalas return false.
bool parseVerseClass(const QByteArray &groupClass, VerseKey &key)
{
    static const QRegularExpression pattern(QStringLiteral("^v(\\d+)-(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(groupClass));
    if (!match.hasMatch())
        return false;
    key = {match.captured(1).toInt(), match.captured(2).toInt()};
    return true;
}

// Baselines compared to a hundredth of a unit.
qint64 baselineKey(double baseline)
{
    // Lets groups of one line share an integer key despite rounding: 412.304 and 412.296 both
    // become 41230.
    return qRound64(baseline * 100);
}

} // namespace

// Gives each word the range of counted words it holds. A first word of two lettered tokens gets
// 1..2; a token without letters after it adds nothing and gets 2..2, the number before it. At the
// start of a verse such a token gets 1..1, and the next real word is number 1 as well.
std::vector<std::pair<int, int>> countedWordSpans(const QStringList &words)
{
    static const QRegularExpression separators(QStringLiteral("[ \\x{00A0}]+"));
    std::vector<std::pair<int, int>> spans;
    int counted = 0;
    for (const QString &word : words) {
        int inWord = 0;
        for (const QString &token : word.split(separators, Qt::SkipEmptyParts))
            inWord += std::any_of(token.begin(), token.end(), isCountedLetter) ? 1 : 0;
        const int first = inWord > 0 ? counted + 1 : std::max(counted, 1);
        counted += inWord;
        spans.emplace_back(first, std::max(counted, first));
    }
    return spans;
}

int countedWordCount(const QString &verseText)
{
    const std::vector<std::pair<int, int>> spans = countedWordSpans(verseWords(verseText));
    return spans.empty() ? 0 : spans.back().second;
}

DrawnWordReader::DrawnWordReader(const ReadingSource &source, GlyphShaper &shaper, UseIds useIds)
    : _reading(source.id), _shaper(shaper), _useIds(std::move(useIds)), _em(fontUnitsPerEm(source.font))
{
    for (const VerseRecord &record : source.verses) {
        // Repeated for each record with max(), so the last verse of a chapter is found whatever
        // the order of the records.
        _texts[{record.chapter, record.verse}] = record.text;
        _lastVerses[record.chapter] = std::max(_lastVerses[record.chapter], record.verse);
    }
}

// Shapes a verse on first request and afterwards returns the stored entry, which carries the
// reading position and the broken flag along. A verse without text in the source gives null.
DrawnWordReader::Verse *DrawnWordReader::verse(const VerseKey &key)
{
    if (const auto found = _verses.find(key); found != _verses.end())
        return &found->second;
    const auto text = _texts.find(key);
    if (text == _texts.end())
        return nullptr;
    Verse &verse = _verses[key];
    const QStringList words = verseWords(text->second);
    const std::vector<std::pair<int, int>> spans = countedWordSpans(words);
    for (qsizetype w = 0; w < words.size(); ++w) {
        // Skipped only after the spans were computed for the full list, so index w still fits both
        // lists.
        if (words.at(w).isEmpty())
            continue; // the mark of a page break
        Word word;
        // Only a pointer is kept, so the shaper has to keep this result in place for as long as
        // the verse is read.
        word.shape = &_shaper.shape(words.at(w));
        for (const ShapedGlyph &glyph : word.shape->glyphs)
            word.glyphIds.push_back(_useIds(glyph.glyph));
        std::tie(word.firstNumber, word.lastNumber) = spans[std::size_t(w)];
        word.overlined = words.at(w).contains(kProstrationOverline);
        word.letters = int(std::count_if(words.at(w).begin(), words.at(w).end(), isCountedLetter));
        word.places = int(findKashidaPoints(_shaper, words.at(w), *word.shape).size());
        verse.words.push_back(std::move(word));
    }
    return &verse;
}

// An empty box yields an empty rectangle, which leaves the union of a word's ink unchanged.
QRectF DrawnWordReader::inkOf(std::uint32_t glyph, double x, double y, const DrawnGroup &group)
{
    const InkBox box = _shaper.inkBox(glyph);
    if (box.isEmpty())
        return {};
    // Outline units inside the group; the ink box is in font units.
    const double unit = GlyphShaper::kOutlineUnit;
    return QRectF(QPointF(group.originX + group.scale * (x + box.left / unit),
                          group.baseline + group.scale * (y + box.top / unit)),
                  QPointF(group.originX + group.scale * (x + box.right / unit),
                          group.baseline + group.scale * (y + box.bottom / unit)));
}

// Reads whole words from the group, starting at the verse's next unread one. True means the uses
// ran out exactly at the end of a word; the verse may go on in a later group. On false, words
// already added stay in the line, and read() must discard it.
bool DrawnWordReader::readGroup(const DrawnGroup &group, Verse &verse, const VerseKey &key, DrawnLine &line)
{
    const std::vector<PlacedUse> &uses = group.uses;
    const double fontToPage = group.scale / GlyphShaper::kOutlineUnit;
    std::size_t u = 0;
    while (true) {
        DrawnWord drawn;
        if (u == uses.size())
            return true;
        if (verse.next >= verse.words.size())
            return false;
        const Word &word = verse.words[verse.next++];
        drawn.chapter = key.first;
        drawn.verse = key.second;
        drawn.firstNumber = word.firstNumber;
        drawn.lastNumber = word.lastNumber;
        drawn.overlined = word.overlined;
        drawn.letters = word.letters;
        drawn.places = word.places;
        bool placed = false;
        double lastPen = 0;
        for (std::size_t g = 0; g < word.shape->glyphs.size(); ++g) {
            const ShapedGlyph &glyph = word.shape->glyphs[g];
            const std::vector<QByteArray> &ids = word.glyphIds[g];
            if (ids.empty())
                continue; // a glyph without ink draws nothing
            // Checked before the ids are compared, so the loop below cannot index past the group's
            // last use.
            if (uses.size() - u < ids.size())
                return false;
            for (std::size_t i = 0; i < ids.size(); ++i) {
                if (uses[u + i].id != ids[i])
                    return false;
            }
            const PlacedUse &use = uses[u];
            u += ids.size();
            // All uses of a glyph stand at its origin; the pen there is shifted by the glyph's
            // offset in the shaped word, and by the lengthened joins before it.
            const double pen = group.originX + group.scale * use.x - fontToPage * glyph.x;
            if (!placed)
                drawn.left = pen;
            else if (pen - lastPen >= kLeastElongation * group.scale)
                drawn.elongations.push_back(pen - lastPen);
            lastPen = pen;
            // The last glyph's pen carries all the shifts before it, so the final value widens the
            // box by them: pens of 100 and then 112 with an advance of 80 give 100..192, which is
            // 80 plus a lengthening of 12.
            drawn.right = pen + fontToPage * word.shape->advance;
            drawn.ink |= inkOf(glyph.glyph, use.x, use.y, group);
            placed = true;
        }
        // A word that drew nothing has no position, so the group is given up.
        if (!placed)
            return false;
        line.words.push_back(drawn);
    }
}

std::vector<DrawnLine> DrawnWordReader::read(int page, const PageImageContent &content, QStringList &failures)
{
    std::set<qint64> baselines;
    for (const DrawnGroup &group : content.groups) {
        if (lineClass().match(QString::fromLatin1(group.groupClass)).hasMatch())
            baselines.insert(baselineKey(group.baseline));
    }
    std::map<qint64, DrawnLine> lines;
    std::set<qint64> brokenLines;
    std::set<qint64> otherLines; // lines holding a title or basmala
    for (const DrawnGroup &group : content.groups) {
        const qint64 baseline = baselineKey(group.baseline);
        VerseKey key;
        if (!parseVerseClass(group.groupClass, key)) {
            if (lineClass().match(QString::fromLatin1(group.groupClass)).hasMatch())
                otherLines.insert(baseline);
            continue;
        }
        // Groups on the same baseline, such as two verses sharing a line, add their words to one
        // entry.
        DrawnLine &line = lines[baseline];
        line.number = int(std::distance(baselines.begin(), baselines.find(baseline))) + 1;
        line.scale = group.scale / GlyphShaper::kOutlineUnit;
        line.naturalSpace = line.scale * _shaper.spaceAdvance();
        line.em = line.scale * _em;
        Verse *drawnVerse = verse(key);
        // After a mismatch the position in the verse no longer means anything, so later groups of
        // it drop their lines too, without a second failure message.
        if (drawnVerse == nullptr || drawnVerse->broken) {
            brokenLines.insert(baseline);
            continue;
        }
        if (!readGroup(group, *drawnVerse, key, line)) {
            drawnVerse->broken = true;
            brokenLines.insert(baseline);
            failures << QStringLiteral(
                            "%1 page %2 chapter %3 verse %4: the glyphs drawn on line %5 do not follow its words")
                            .arg(_reading)
                            .arg(page)
                            .arg(key.first)
                            .arg(key.second)
                            .arg(line.number);
        }
    }
    std::vector<DrawnLine> verseLines;
    for (auto &[baseline, line] : lines) {
        if (brokenLines.count(baseline) || otherLines.count(baseline) || line.words.empty())
            continue;
        const DrawnWord &last = line.words.back();
        const auto text = _texts.find({last.chapter, last.verse});
        // The line must end with the last counted word of the chapter's last verse; a line that
        // stops earlier within that verse does not end the chapter.
        line.endsChapter = last.verse == _lastVerses[last.chapter] && text != _texts.end()
            && last.lastNumber == countedWordCount(text->second);
        verseLines.push_back(std::move(line));
    }
    return verseLines;
}

} // namespace lumara::typeset
