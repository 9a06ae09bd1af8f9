/*
 * Turns the text of one reading into 604 pages of positioned words. The constructor does the work
 * that depends on the whole book: it shapes the words, finds the smallest text width at which the
 * verses fit their lines, gives each word a line, and prepares the page numbers, header words and
 * margin marks. What it stores points into the shaper and the kashida cache, so both must keep
 * their entries in place for as long as the composer lives. compose() then reads that state
 * without changing it, turning a page's stored lines into coordinates line by line and adding the
 * furniture last. Widths are kept in font units until a line's scale converts them to page units.
 */
#include "tools/typeset/page_composer.h"

#include "tools/typeset/chapter_title.h"
#include "tools/typeset/division_builder.h"
#include "tools/typeset/font_em.h"

#include "tools/typeset/page_geometry.h"
#include "tools/typeset/typeset_error.h"

#include <algorithm>
#include <map>
#include <set>

namespace lumara::typeset {

namespace {

// Page numbers run from 1 to this count, and the vectors held per page are indexed by page number
// less one.
constexpr int kPageCount = 604;
// These first pages have a block only as large as their lines need, centred on the page, with a
// text scale of their own and no header.
constexpr int kOpeningPages = 2;
constexpr double kPageNumberScale = 0.9;
// Chapter names stand larger than the running text in their frames, their words set wider
// apart than the verses' by this many spaces.
constexpr double kTitleScale = 1.3;
constexpr double kTitleSpaces = 2.0;
// The opening pages' few words per line are set larger, as far as their fullest line allows
// and their line bands leave room.
constexpr double kLargestOpeningScale = 1.25;
static_assert(kTitleScale >= kLargestOpeningScale, "chapter names stand no smaller than the opening pages' verses");
// The basmala of an opening page is printed this wide, as a share of the text width.
constexpr double kOpeningBasmalaShare = 0.4275;
// The running text is set this much larger than the size at which every line fits at its
// narrowest spaces: less of each line is lengthened, and the tightest lines are set smaller,
// by at most as much (within the 3% a line may be scaled down).
constexpr double kTextEnlargement = 1.03;

// The search for the size of the running text stops when the text width is known this well
// (font units).
constexpr double kWidthPrecision = 0.5;

const QString kChapterWord = QStringLiteral("سورة");
const QString kPartWord = QStringLiteral("الجزء");
const QString kHizbWord = QStringLiteral("الحزب");
// The sign the print sets where a division of a hizb begins, and the sign of prostration.
const QString kDivisionSign = QStringLiteral("۞");
const QChar kProstrationSign = QChar(0x06E9);
const QString kProstrationLabel = QStringLiteral("سجدة");

// The label of a division after the first of its hizb, which is labelled with the hizb.
QString divisionLabel(DivisionKind kind, int division)
{
    // Indexed by division less one, so the third quarter-division takes index 2, the half. The
    // empty first entry keeps the indices aligned, since the first division is labelled by the
    // caller. value() gives an empty string for an index beyond the list, where at() would abort.
    static const QStringList quarters {QString(), QStringLiteral("ربع"), QStringLiteral("نصف"),
                                       QStringLiteral("ثلاثة أرباع")};
    static const QStringList eighths {QString(),
                                      QStringLiteral("ثمن"),
                                      QStringLiteral("ربع"),
                                      QStringLiteral("ثلاثة أثمان"),
                                      QStringLiteral("نصف"),
                                      QStringLiteral("خمسة أثمان"),
                                      QStringLiteral("ثلاثة أرباع"),
                                      QStringLiteral("سبعة أثمان")};
    const QStringList &labels = kind == DivisionKind::quarter ? quarters : eighths;
    return labels.value(division - 1);
}

// Shifts each ASCII digit to the Arabic-Indic digit of the same value, keeping the order, so 604
// becomes ٦٠٤. The number must not be negative, as a minus sign would be shifted like a digit.
QString arabicDigits(int number)
{
    QString digits = QString::number(number);
    for (QChar &c : digits)
        c = QChar(0x0660 + (c.unicode() - u'0'));
    return digits;
}

// The lines of a page that hold verses, as the source's line ranges give them.
std::vector<int> verseLineNumbers(const PageText &text)
{
    std::set<int> lines;
    for (const PageWord &word : text.words) {
        for (int line = word.firstLine; line <= word.lastLine; ++line)
            lines.insert(line);
    }
    return {lines.begin(), lines.end()};
}

// The narrowest a run of words can be set: spaces closed up to the rule's narrowest.
double narrowestWidth(const std::vector<const ShapedWord *> &words, const BreakRule &rule)
{
    double width = 0;
    for (const ShapedWord *word : words)
        width += word->advance;
    // There is one gap fewer than there are words, and the test for an empty run keeps the
    // unsigned size from wrapping round. Words of 400, 300 and 500 with a space of 200 and a
    // narrowest share of 0.5 come to 1200 + 2 * 100 = 1400.
    return width + rule.space * rule.narrowestSpace * double(words.empty() ? 0 : words.size() - 1);
}

} // namespace

// The steps depend on each other: the space must be known before any width is measured, the
// fitting width before lines are assigned, and the pages before the furniture and the opening
// scales, which read them.
PageComposer::PageComposer(const ReadingSource &source, ComposerOptions options)
    : _reading(source.id), _chapterNames(source.chapterNames), _basmala(source.basmala), _options(std::move(options)),
      _shaper(std::make_unique<GlyphShaper>(source.font)), _em(fontUnitsPerEm(source.font)), _pages(kPageCount)
{
    // Replaces whatever space the caller's rule carried with the font's own, so that line breaking
    // and the final layout measure with the same space.
    _options.breakRule.space = _shaper->spaceAdvance();
    // Keeps the highest verse number of each chapter, so the verses may come in any order. setPage
    // uses it to recognise a chapter's last line.
    for (const VerseRecord &verse : source.verses) {
        _lastVerses[verse.chapter] = std::max(_lastVerses[verse.chapter], verse.verse);
        // Compares only what stands before the last no-break space of the verse. Without such a
        // space lastIndexOf gives -1, and left(-1) returns the whole text, which is then compared.
        if (verse.chapter == 1 && verse.verse == 1)
            _basmalaIsFirstVerse = verse.text.left(verse.text.lastIndexOf(QChar(0x00A0))).trimmed() == _basmala;
    }
    const std::vector<PageText> texts = splitIntoPages(source);
    for (const PageText &text : texts) {
        for (const PageWord &word : text.words)
            kashidasOf(word.text, _shaper->shape(word.text));
    }

    // Lines are broken for the width at which every line fits at its narrowest spaces; the
    // text is then set a little larger, and the few lines that no longer fit are set smaller.
    const double fittingWidth = fittingTextWidth(texts);
    // assignLines answers with an empty list when it finds no way to set a page, and setPage turns
    // that into an error naming the page. Page numbers are appended in the same pass, so they
    // share the index of their page.
    for (int page = 1; page <= kPageCount; ++page) {
        const PageText &text = texts[std::size_t(page - 1)];
        std::vector<LineSlot> lineSlots;
        for (const int line : verseLineNumbers(text))
            lineSlots.push_back({line, lineWidthShare(page, line) * fittingWidth});
        setPage(page, text, assignLines(page, text, lineSlots));
        _pageNumbers.push_back(&_shaper->shapeDigits(arabicDigits(page)));
    }
    shapeFurniture(source);
    // A smaller text width in font units means larger type, because the block's width stays fixed.
    // With a fitting width of 10300 the text width is 10000, and a line that needs all 10300 at
    // its narrowest is set at about 0.97 of the text size.
    _textWidth = fittingWidth / kTextEnlargement;
    _fontScale = geometry::kBlockWidth / _textWidth;
    for (int page = 1; page <= kOpeningPages; ++page) {
        double scale = kLargestOpeningScale;
        for (const SetLine &line : _pages[std::size_t(page - 1)]) {
            if (line.role != LineRole::verses)
                continue;
            std::vector<const ShapedWord *> shapes;
            for (const SetWord &word : line.words)
                shapes.push_back(word.shape);
            scale = std::min(
                scale, lineWidthShare(page, line.number) * _textWidth / narrowestWidth(shapes, _options.breakRule));
        }
        // Never below 1: a line too wide even for the running text's size is left to the
        // justifier, as on the other pages.
        _openingScales.push_back(std::max(1.0, scale));
    }
}

// Finds the points once per spelling and returns the stored list afterwards. Set words keep
// pointers to these lists, which works because an unordered_map leaves its elements in place when
// it grows. Erasing an entry would leave those pointers dangling.
const std::vector<KashidaPoint> &PageComposer::kashidasOf(const QString &word, const ShapedWord &shape)
{
    const auto found = _kashidas.find(word);
    if (found != _kashidas.end())
        return found->second;
    return _kashidas.emplace(word, findKashidaPoints(*_shaper, word, shape)).first->second;
}

// Decides two things together: which line widths apply, and whether a chapter's short last line
// may be centred at its natural width in layLine.
bool PageComposer::hafsPageLayout() const
{
    return _reading == QLatin1String("hafs") || _reading == QLatin1String("shubah");
}

double PageComposer::lineWidthShare(int page, int line) const
{
    return PrintedLines::widthShare(page, line, hafsPageLayout());
}

// A printed line is kept only if both its end words are on the page, in order, and the source
// allows each word between them on that line. Others are dropped without an error and their words
// are broken by the rule. Overlaps between printed lines are not tested here, but come to light in
// assignLines.
std::map<int, std::pair<std::size_t, std::size_t>> PageComposer::printedRanges(int page, const PageText &text) const
{
    const std::vector<PageWord> &words = text.words;
    std::map<int, std::pair<std::size_t, std::size_t>> ranges;
    if (!_options.printed)
        return ranges;
    for (const PrintedLine &line : _options.printed->onPage(page)) {
        const auto first =
            std::find_if(words.begin(), words.end(), [&](const PageWord &w) { return w.ref == line.first; });
        const auto last =
            std::find_if(words.begin(), words.end(), [&](const PageWord &w) { return w.ref == line.last; });
        if (first == words.end() || last == words.end() || last < first)
            continue;
        const bool allowed = std::all_of(
            first, last + 1, [&](const PageWord &w) { return w.firstLine <= line.line && line.line <= w.lastLine; });
        // The end is one past the last word, so a line from word 4 to word 9 is stored as {4, 10}.
        if (allowed)
            ranges[line.line] = {std::size_t(first - words.begin()), std::size_t(last - words.begin()) + 1};
    }
    return ranges;
}

std::vector<int> PageComposer::assignLines(int page, const PageText &text, const std::vector<LineSlot> &lineSlots) const
{
    const std::vector<PageWord> &words = text.words;
    const std::map<int, std::pair<std::size_t, std::size_t>> fixed = printedRanges(page, text);

    // The free lines between printed ones take the words between them.
    std::vector<int> lineOfWord(words.size(), 0);
    std::size_t nextWord = 0;
    std::vector<LineSlot> freeLineSlots;
    // Sets the words from nextWord up to endWord on the free lines gathered since the last printed
    // one, and moves on only if that succeeds.
    const auto fillFree = [&](std::size_t endWord) {
        // The printed line begins among words already placed, so it overlaps an earlier one or is
        // out of order.
        if (endWord < nextWord)
            return false;
        const std::vector<PageWord> run(words.begin() + std::ptrdiff_t(nextWord),
                                        words.begin() + std::ptrdiff_t(endWord));
        // Words without a free line have nowhere to go, and free lines without words would stay
        // blank. Both being empty is fine: two printed lines then follow each other directly.
        if (run.empty() != freeLineSlots.empty())
            return false;
        const std::vector<int> lines = breakFreeLines(run, freeLineSlots);
        // An empty answer from breakFreeLines means failure, and shows here as a size that differs
        // from the run's.
        if (lines.size() != run.size())
            return false;
        std::copy(lines.begin(), lines.end(), lineOfWord.begin() + std::ptrdiff_t(nextWord));
        freeLineSlots.clear();
        nextWord = endWord;
        return true;
    };
    bool consistent = true;
    for (const LineSlot &slot : lineSlots) {
        const auto found = fixed.find(slot.number);
        if (found == fixed.end()) {
            freeLineSlots.push_back(slot);
            continue;
        }
        const auto [first, end] = found->second;
        if (!fillFree(first)) {
            consistent = false;
            break;
        }
        std::fill(lineOfWord.begin() + std::ptrdiff_t(first), lineOfWord.begin() + std::ptrdiff_t(end), slot.number);
        nextWord = end;
    }
    // The words after the last printed line still need their lines. On a page with no printed line
    // this one call sets the whole page.
    if (consistent && fillFree(words.size()))
        return lineOfWord;
    // Without printed lines the attempt above already covered the full page, and breaking it again
    // would fail the same way.
    if (fixed.empty())
        return {};
    // Printed lines that leave no way to set the rest are not followed on this page.
    return breakFreeLines(words, lineSlots);
}

// Gives the breaker each word's advance along with its permitted lines and verse boundaries.
// Advances and slot widths must both be in font units. The list is empty when no break satisfies
// the rule.
std::vector<int> PageComposer::breakFreeLines(const std::vector<PageWord> &words,
                                              const std::vector<LineSlot> &lineSlots) const
{
    std::vector<BreakableWord> items;
    for (const PageWord &word : words)
        items.push_back({double(_shaper->shape(word.text).advance), word.firstLine, word.lastLine, word.startsVerse,
                         word.endsVerse});
    return breakIntoLines(items, lineSlots, _options.breakRule).value_or(std::vector<int> {});
}

double PageComposer::fittingTextWidth(const std::vector<PageText> &texts) const
{
    // Printed lines are set as printed: the widest of them, for its share of the width, sets
    // the least text width. Pages broken by the rule, wholly or in part, are then tried at
    // growing widths until every one of them fits.
    double least = 0;
    // No line can be narrower than its widest word, and a printed line must fit its share of the
    // width: one 4500 wide at its narrowest, on a line of half width, needs a text width of 9000.
    for (int page = 1; page <= kPageCount; ++page) {
        const PageText &text = texts[std::size_t(page - 1)];
        for (const PageWord &word : text.words)
            least = std::max(least, double(_shaper->shape(word.text).advance));
        for (const auto &[line, range] : printedRanges(page, text)) {
            std::vector<const ShapedWord *> shapes;
            for (std::size_t w = range.first; w < range.second; ++w)
                shapes.push_back(&_shaper->shape(text.words[w].text));
            least = std::max(least, narrowestWidth(shapes, _options.breakRule) / lineWidthShare(page, line));
        }
    }
    std::vector<int> freePages;
    for (int page = 1; page <= kPageCount; ++page) {
        const PageText &text = texts[std::size_t(page - 1)];
        // A page whose lines are all printed is already covered by the least width, so only pages
        // with at least one line left to the rule are tried.
        if (printedRanges(page, text).size() != verseLineNumbers(text).size())
            freePages.push_back(page);
    }

    const auto allFit = [&](double width) {
        return std::all_of(freePages.begin(), freePages.end(), [&](int page) {
            const PageText &text = texts[std::size_t(page - 1)];
            std::vector<LineSlot> lineSlots;
            for (const int line : verseLineNumbers(text))
                lineSlots.push_back({line, lineWidthShare(page, line) * width});
            // An empty assignment means failure, except on a page that has no words to assign.
            return !assignLines(page, text, lineSlots).empty() || text.words.empty();
        });
    };
    // Grows by a quarter at a time until the pages fit. The limit ends the search where no width
    // helps, for instance when the line ranges themselves allow no arrangement.
    double high = least;
    while (!allFit(high)) {
        if (high > 100 * least)
            throw TypesetError(
                QStringLiteral("%1: the verses do not fit the lines the source gives them").arg(_reading));
        high *= 1.25;
    }
    double low = least;
    // The first width tried already fits, and nothing below it is allowed, so there is nothing to
    // narrow down.
    if (high == least)
        return least;
    // Halves the interval between a width that failed and one that fitted. high is only ever moved
    // to a width that passed, so the result is one at which the pages were actually set.
    while (high - low > kWidthPrecision) {
        const double middle = (low + high) / 2;
        (allFit(middle) ? high : low) = middle;
    }
    return high;
}

// For titles and basmalas: these words have no kashida list and verse 0, so they can neither be
// lengthened nor be mistaken for the words of a verse.
std::vector<PageComposer::SetWord> PageComposer::setWords(const QString &text, int chapter)
{
    std::vector<SetWord> words;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
        words.push_back({&_shaper->shape(word), nullptr, {chapter, 0, 0}});
    return words;
}

// Chapter openings claim their lines first, then the verses are added, and the finished page is
// checked for gaps before it is stored.
void PageComposer::setPage(int page, const PageText &text, const std::vector<int> &lineOfWord)
{
    const auto where = [&](int chapter, int verse) {
        return QStringLiteral("%1 page %2 chapter %3 verse %4").arg(_reading).arg(page).arg(chapter).arg(verse);
    };
    // Catches the empty list of a failed assignment, while a page without words passes, both sizes
    // being 0.
    if (lineOfWord.size() != text.words.size()) {
        const WordRef first = text.words.empty() ? WordRef {} : text.words.front().ref;
        throw TypesetError(QStringLiteral("%1: the verses do not fit the lines the source gives them")
                               .arg(where(first.chapter, first.verse)));
    }
    const std::vector<int> textLines = verseLineNumbers(text);
    std::map<int, SetLine> setLines;
    for (const auto &[chapter, firstVerseLine] : text.openings) {
        const bool titleOnly = chapter == 9 || (chapter == 1 && _basmalaIsFirstVerse);
        const int titleLine = firstVerseLine - (titleOnly ? 1 : 2);
        for (int line = titleLine; line < firstVerseLine; ++line) {
            // The line must be on the page, outside the ranges the source gives to verses, and not
            // taken by another opening.
            if (line < 1 || std::count(textLines.begin(), textLines.end(), line) || setLines.count(line))
                throw TypesetError(
                    QStringLiteral("%1: no free line %2 for the chapter opening").arg(where(chapter, 1)).arg(line));
        }
        const QString title = kChapterWord + u' ' + titleChapterName(_chapterNames.at(chapter - 1));
        setLines[titleLine] = {titleLine, LineRole::chapterTitle, chapter, setWords(title, chapter)};
        if (!titleOnly)
            setLines[titleLine + 1] = {titleLine + 1, LineRole::basmala, chapter, setWords(_basmala, chapter)};
    }
    for (std::size_t w = 0; w < text.words.size(); ++w) {
        const int number = lineOfWord[w];
        SetLine &line = setLines[number];
        line.number = number;
        const PageWord &word = text.words[w];
        const ShapedWord &shape = _shaper->shape(word.text);
        line.words.push_back({&shape, &kashidasOf(word.text, shape), word.ref});
        // Overwritten for each word, so the last word on the line decides: a chapter that ends in
        // mid-line, followed by the next one, does not count.
        line.endsChapter = word.endsVerse && word.ref.verse == _lastVerses[word.ref.chapter];
        line.holdsProstration = line.holdsProstration || word.text.contains(kProstrationSign);
    }

    const int lastLine = setLines.empty() ? 0 : setLines.rbegin()->first;
    // The opening pages may end at any line, but must have no gap above it. Other pages must fill
    // every line.
    const int expectedLast = page <= kOpeningPages ? lastLine : geometry::kLinesPerPage;
    for (int line = 1; line <= expectedLast; ++line) {
        if (!setLines.count(line))
            throw TypesetError(QStringLiteral("%1 page %2: line %3 holds neither verses nor a chapter opening")
                                   .arg(_reading)
                                   .arg(page)
                                   .arg(line));
    }
    // The map yields the lines from top to bottom, an order compose() depends on when it takes the
    // last element as the lowest line.
    for (auto &[number, line] : setLines)
        _pages[std::size_t(page - 1)].push_back(std::move(line));
}

// Reads the finished pages, so it must run after each of them has been set.
void PageComposer::shapeFurniture(const ReadingSource &source)
{
    const auto shapeWords = [&](const QString &text) {
        std::vector<const ShapedWord *> words;
        for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
            words.push_back(&_shaper->shape(word));
        return words;
    };
    const DivisionTable divisions = buildDivisions(source);
    _furniture.resize(kPageCount);
    for (int page = 1; page <= kPageCount; ++page) {
        PageFurniture &furniture = _furniture[std::size_t(page - 1)];
        const std::vector<SetLine> &lines = _pages[std::size_t(page - 1)];
        std::vector<int> chapters;
        for (const SetLine &line : lines) {
            for (const SetWord &word : line.words) {
                // Verse lines leave their own chapter at 0 and may hold words of two chapters, so
                // there the word is asked. The list keeps the order of first appearance, which
                // becomes the order of names in the header.
                const int chapter = line.role == LineRole::verses ? word.ref.chapter : line.chapter;
                if (std::find(chapters.begin(), chapters.end(), chapter) == chapters.end())
                    chapters.push_back(chapter);
            }
            // One mark per line, however many of its words carry the sign. It is added before the
            // opening pages are skipped, as they lack only the header.
            if (line.holdsProstration)
                furniture.marks.push_back(
                    {line.number, &_shaper->shape(QString(kProstrationSign)), shapeWords(kProstrationLabel)});
        }
        if (page <= kOpeningPages)
            continue;
        for (const int chapter : chapters) {
            const std::vector<const ShapedWord *> name = shapeWords(titleChapterName(_chapterNames.at(chapter - 1)));
            furniture.chapters.insert(furniture.chapters.end(), name.begin(), name.end());
        }
        const Division division = divisions.ofPage(page);
        // The number must come last: layFurniture takes the final element as the number and those
        // before it as words. With no part, the list stays empty and nothing is laid.
        if (division.part > 0)
            furniture.part = {&_shaper->shape(kPartWord), &_shaper->shapeDigits(arabicDigits(division.part))};
    }
    for (const DivisionStart &start : divisions.starts()) {
        PageFurniture &furniture = _furniture[std::size_t(start.page - 1)];
        for (const SetLine &line : _pages[std::size_t(start.page - 1)]) {
            // Matches the first word of the verse, words being counted from 1, so a verse running
            // over several lines is marked only where it begins.
            const bool opens = std::any_of(line.words.begin(), line.words.end(), [&](const SetWord &word) {
                return line.role == LineRole::verses && word.ref == WordRef {start.chapter, start.verse, 1};
            });
            if (!opens)
                continue;
            const std::vector<const ShapedWord *> label = start.division == 1
                ? std::vector<const ShapedWord *> {&_shaper->shape(kHizbWord),
                                                   &_shaper->shapeDigits(arabicDigits(start.hizb))}
                : shapeWords(divisionLabel(divisions.kind(), start.division));
            // Added after the prostration marks, so where a line has both, layFurniture stacks the
            // division below.
            furniture.marks.push_back({line.number, &_shaper->shape(kDivisionSign), label});
        }
    }
}

// A page number out of range throws std::out_of_range from at(), not the TypesetError that
// compose() gives.
std::vector<PrintedLine> PageComposer::verseLines(int page) const
{
    std::vector<PrintedLine> lines;
    for (const SetLine &line : _pages.at(std::size_t(page - 1))) {
        if (line.role == LineRole::verses && !line.words.empty())
            lines.push_back({line.number, line.words.front().ref, line.words.back().ref});
    }
    return lines;
}

// Works in font units up to the final scale, then places the words from right to left. Their x
// positions stay in font units, relative to originX.
LaidLine PageComposer::layLine(int page, const SetLine &set, double blockLeft, double blockTop, double blockWidth) const
{
    LaidLine line;
    line.number = set.number;
    line.role = set.role;
    line.chapter = set.chapter;
    line.bandTop = blockTop + (set.number - 1) * geometry::kLineHeight;
    line.bandHeight = geometry::kLineHeight;
    line.baseline = line.bandTop + geometry::kLineHeight * geometry::kBaselineInBand;
    line.scale = set.role == LineRole::chapterTitle ? _fontScale * kTitleScale : _fontScale;
    const double textScale =
        page <= kOpeningPages && set.role == LineRole::verses ? _openingScales[std::size_t(page - 1)] : 1.0;
    line.scale *= textScale;

    const double space = _shaper->spaceAdvance();
    std::vector<double> gaps(set.words.empty() ? 0 : set.words.size() - 1,
                             set.role == LineRole::chapterTitle ? kTitleSpaces * space : space);
    double total = 0;
    for (const SetWord &word : set.words)
        total += word.shape->advance;
    total += space * double(gaps.size());
    std::vector<std::vector<Elongation>> elongations(set.words.size());
    // A chapter's last line far short of the block stays at its natural width, centred, as the
    // print sets it; the hafs page layout gives such lines their printed widths instead.
    const bool centred = set.role == LineRole::verses && set.endsChapter && !hafsPageLayout() && page > kOpeningPages
        && total < geometry::kCentredChapterEndFill * _textWidth;
    if (set.role == LineRole::verses && !centred) {
        std::vector<JustifiedWord> words;
        for (const SetWord &word : set.words)
            words.push_back({word.shape, word.kashidas});
        JustificationRule rule;
        rule.space = space;
        rule.em = _em;
        // The line is enlarged by textScale afterwards, so the width to fill is divided by it
        // first. A line with 5000 units at a scale of 1.25 is justified to 4000, and comes out as
        // wide as planned.
        const double width = lineWidthShare(page, set.number) * _textWidth / textScale;
        Justification justified = justifyLine(words, width, rule);
        gaps = std::move(justified.gaps);
        // Must hold one entry for each word, since the placing loop below indexes it by word.
        elongations = std::move(justified.elongations);
        total = justified.width;
        // Takes up the reduction for a line too tight for its width. The width and the scale have
        // to come from the same justification, or the line would miss its measure.
        line.scale *= justified.scale;
    }
    // Replaces the scale so that the printed width, total times scale, is the chosen share of the
    // full block width: _fontScale times _textWidth is that block width. The test on total avoids
    // dividing by zero.
    if (page <= kOpeningPages && set.role == LineRole::basmala && total > 0)
        line.scale = _fontScale * kOpeningBasmalaShare * _textWidth / total;
    // Lines are centred in the block: a justified line fills its width, which is the block's
    // for all but the opening pages' and the few short lines.
    line.originX = blockLeft + (blockWidth - total * line.scale) / 2;

    // Starts at the right edge and moves left, so x is each word's left edge. Words of 300 and 200
    // with a gap of 100 give a total of 600: the first stands at 300, the second at 0.
    double x = total;
    for (std::size_t w = 0; w < set.words.size(); ++w) {
        const SetWord &word = set.words[w];
        PlacedWord placed {word.shape, 0, word.ref.chapter, word.ref.verse, std::move(elongations[w])};
        x -= placed.advance();
        placed.x = x;
        line.words.push_back(std::move(placed));
        if (w < gaps.size())
            x -= gaps[w];
    }
    return line;
}

PageLayout PageComposer::compose(int page) const
{
    if (page < 1 || page > kPageCount)
        throw TypesetError(QStringLiteral("%1: no page %2").arg(_reading).arg(page));
    const std::vector<SetLine> &lines = _pages[std::size_t(page - 1)];

    PageLayout layout;
    layout.reading = _reading;
    layout.page = page;
    // The block is as tall as the last line's number says and as wide as the widest line's share,
    // so its size and place vary with the page's content.
    if (page <= kOpeningPages) {
        const int lineCount = lines.empty() ? 0 : lines.back().number;
        double widest = 0;
        for (const SetLine &line : lines)
            widest = std::max(widest, lineWidthShare(page, line.number));
        layout.blockWidth = widest * geometry::kBlockWidth;
        layout.blockHeight = lineCount * geometry::kLineHeight;
        layout.blockTop = (geometry::kPageHeight - layout.blockHeight) / 2;
    } else {
        layout.blockWidth = geometry::kBlockWidth;
        layout.blockHeight = geometry::kBlockHeight;
        layout.blockTop = geometry::kBlockTop;
    }
    layout.blockLeft = (geometry::kPageWidth - layout.blockWidth) / 2;

    for (const SetLine &line : lines)
        layout.lines.push_back(layLine(page, line, layout.blockLeft, layout.blockTop, layout.blockWidth));

    // The page number, centred below the frame.
    const ShapedWord *number = _pageNumbers[std::size_t(page - 1)];
    LaidLine &pageNumber = layout.pageNumber;
    // The digits are placed by their own advance on the middle of the page, not of the block, and
    // do not take the opening pages' larger scale.
    pageNumber.scale = _fontScale * kPageNumberScale;
    pageNumber.baseline = layout.blockTop + layout.blockHeight + geometry::kPageNumberGap;
    pageNumber.originX = geometry::kPageWidth / 2.0 - number->advance * pageNumber.scale / 2;
    pageNumber.words.push_back({number, 0, 0, 0, {}});

    // Comes last because the header is placed from the block's edges and the margin marks from the
    // bands of the lines already laid.
    layFurniture(layout, _furniture[std::size_t(page - 1)], _fontScale, _shaper->spaceAdvance());
    return layout;
}

} // namespace lumara::typeset
