#include "tools/typeset/page_composer.h"

#include "tools/typeset/line_breaker.h"
#include "tools/typeset/page_geometry.h"
#include "tools/typeset/typeset_error.h"

#include <algorithm>
#include <map>
#include <set>

namespace lumara::typeset {

namespace {

constexpr int kPageCount = 604;
constexpr int kOpeningPages = 2;
// A line whose natural width is below this share of the block is centred, not stretched.
// The opening pages' few words per line stretch badly, so only near-full lines are.
constexpr double kShortLineShare = 0.72;
constexpr double kOpeningShortLineShare = 0.9;
// Spaces never shrink below this share of the font's space; a line that still does not fit
// is scaled down as a whole.
constexpr double kMinimumSpaceShare = 0.6;
// The running text's size: this share of the pages' lines fits the block without squeezing.
constexpr double kFittingLineShare = 0.98;
constexpr double kPageNumberScale = 0.9;

const QString kChapterWord = QStringLiteral("سورة");

template <typename Line> std::vector<const ShapedWord *> shapesOf(const Line &line)
{
    std::vector<const ShapedWord *> shapes;
    for (const auto &word : line.words)
        shapes.push_back(word.shape);
    return shapes;
}

double naturalWidth(const std::vector<const ShapedWord *> &words, double space)
{
    double width = 0;
    for (const ShapedWord *word : words)
        width += word->advance;
    return width + space * double(words.size() > 0 ? words.size() - 1 : 0);
}

QString arabicDigits(int number)
{
    QString digits = QString::number(number);
    for (QChar &c : digits)
        c = QChar(0x0660 + (c.unicode() - u'0'));
    return digits;
}

} // namespace

PageComposer::PageComposer(const ReadingSource &source)
    : _reading(source.id),
      _chapterNames(source.chapterNames),
      _basmala(source.basmala),
      _shaper(std::make_unique<GlyphShaper>(source.font)),
      _pages(kPageCount)
{
    std::vector<std::vector<PieceWord>> pageWords(kPageCount);
    std::vector<std::vector<Opening>> openings(kPageCount);

    for (const VerseRecord &verse : source.verses) {
        const QStringList words = verseWords(verse.text);
        if (verse.sura == 1 && verse.aya == 1)
            _basmalaIsFirstVerse = verse.text.left(verse.text.lastIndexOf(QChar(0x00A0))).trimmed()
                == _basmala;
        if (verse.aya == 1)
            openings[verse.firstPage - 1].push_back({verse.sura, verse.lineStart});

        // The verse's words on each of its pages; a double space marks a page break.
        int page = verse.firstPage;
        std::vector<PieceWord> piece;
        const auto flush = [&](int firstLine, int lastLine) {
            if (piece.empty())
                throw TypesetError(QStringLiteral("%1 page %2: chapter %3 verse %4 has no words there")
                                       .arg(_reading).arg(page).arg(verse.sura).arg(verse.aya));
            for (PieceWord &word : piece) {
                word.firstLine = firstLine;
                word.lastLine = lastLine;
            }
            // The first word starts the verse's first line here, the last ends its last line.
            piece.front().lastLine = firstLine;
            piece.back().firstLine = lastLine;
            if (piece.size() == 1 && firstLine != lastLine)
                throw TypesetError(QStringLiteral("%1 page %2: chapter %3 verse %4 has one word for lines %5-%6")
                                       .arg(_reading).arg(page).arg(verse.sura).arg(verse.aya)
                                       .arg(firstLine).arg(lastLine));
            auto &target = pageWords[page - 1];
            target.insert(target.end(), piece.begin(), piece.end());
            piece.clear();
        };
        const bool runsOver = verse.lastPage != verse.firstPage;
        for (const QString &word : words) {
            if (word.isEmpty()) {
                if (runsOver && page == verse.firstPage) {
                    flush(verse.lineStart, geometry::kLinesPerPage);
                    page = verse.lastPage;
                }
                continue;
            }
            piece.push_back({word, 0, 0, verse.sura, verse.aya});
        }
        if (runsOver && page == verse.firstPage)
            throw TypesetError(QStringLiteral("%1: chapter %2 verse %3 runs over a page break without a break mark")
                                   .arg(_reading).arg(verse.sura).arg(verse.aya));
        flush(runsOver ? 1 : verse.lineStart, verse.lineEnd);
    }

    for (int page = 1; page <= kPageCount; ++page) {
        setPage(page, pageWords[page - 1], openings[page - 1]);
        _pageNumbers.push_back(&_shaper->shapeDigits(arabicDigits(page)));
    }

    // The running text's size: most lines of the ordinary pages fit the block unsqueezed.
    std::vector<double> widths;
    for (int page = kOpeningPages + 1; page <= kPageCount; ++page) {
        for (const SetLine &line : _pages[page - 1]) {
            if (line.role != LineRole::Verses)
                continue;
            widths.push_back(naturalWidth(shapesOf(line), _shaper->spaceAdvance()));
        }
    }
    std::sort(widths.begin(), widths.end());
    const double fitting = widths.at(std::size_t(double(widths.size() - 1) * kFittingLineShare));
    _fontScale = geometry::kBlockWidth / fitting;
}

std::vector<PageComposer::SetWord> PageComposer::shapeWords(const QString &text, int chapter)
{
    std::vector<SetWord> words;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
        words.push_back({&_shaper->shape(word), chapter, 0});
    return words;
}

void PageComposer::setPage(int page, const std::vector<PieceWord> &words, const std::vector<Opening> &openings)
{
    std::vector<SetLine> &lines = _pages[page - 1];
    const auto where = [&](int sura, int aya) {
        return QStringLiteral("%1 page %2 chapter %3 verse %4").arg(_reading).arg(page).arg(sura).arg(aya);
    };

    std::set<int> textLines;
    for (const PieceWord &word : words) {
        for (int line = word.firstLine; line <= word.lastLine; ++line)
            textLines.insert(line);
    }
    std::map<int, SetLine> setLines;
    for (const auto &[chapter, firstVerseLine] : openings) {
        const bool titleOnly = chapter == 9 || (chapter == 1 && _basmalaIsFirstVerse);
        const int titleLine = firstVerseLine - (titleOnly ? 1 : 2);
        for (int line = titleLine; line < firstVerseLine; ++line) {
            if (line < 1 || textLines.count(line) || setLines.count(line))
                throw TypesetError(QStringLiteral("%1: no free line %2 for the chapter opening")
                                       .arg(where(chapter, 1)).arg(line));
        }
        const QString title = kChapterWord + u' ' + _chapterNames.at(chapter - 1);
        setLines[titleLine] = {titleLine, LineRole::ChapterTitle, chapter, shapeWords(title, chapter)};
        if (!titleOnly)
            setLines[titleLine + 1] = {titleLine + 1, LineRole::Basmala, chapter, shapeWords(_basmala, chapter)};
    }

    std::vector<BreakableWord> breakable;
    for (const PieceWord &word : words)
        breakable.push_back({double(_shaper->shape(word.text).advance), word.firstLine, word.lastLine});
    const std::vector<int> lineNumbers(textLines.begin(), textLines.end());
    const auto lineOfWord = breakIntoLines(breakable, lineNumbers, _shaper->spaceAdvance());
    if (!lineOfWord) {
        const PieceWord first = words.empty() ? PieceWord{} : words.front();
        throw TypesetError(QStringLiteral("%1: the verses do not fit the lines the source gives them")
                               .arg(where(first.sura, first.aya)));
    }
    for (std::size_t w = 0; w < words.size(); ++w) {
        const int number = (*lineOfWord)[w];
        SetLine &line = setLines[number];
        line.number = number;
        line.words.push_back({&_shaper->shape(words[w].text), words[w].sura, words[w].aya});
    }

    const int lastLine = setLines.empty() ? 0 : setLines.rbegin()->first;
    const int expectedLast = page <= kOpeningPages ? lastLine : geometry::kLinesPerPage;
    for (int line = 1; line <= expectedLast; ++line) {
        if (!setLines.count(line))
            throw TypesetError(QStringLiteral("%1 page %2: line %3 holds neither verses nor a chapter opening")
                                   .arg(_reading).arg(page).arg(line));
    }
    for (auto &[number, line] : setLines)
        lines.push_back(std::move(line));
}

LaidLine PageComposer::layLine(const SetLine &set, double left, double top, double width,
                               double shortLineShare) const
{
    LaidLine line;
    line.number = set.number;
    line.role = set.role;
    line.chapter = set.chapter;
    line.bandTop = top + (set.number - 1) * geometry::kLineHeight;
    line.bandHeight = geometry::kLineHeight;
    line.baseline = line.bandTop + geometry::kLineHeight * geometry::kBaselineInBand;
    line.scale = _fontScale;

    const std::vector<const ShapedWord *> shapes = shapesOf(set);
    double inked = 0;
    for (const ShapedWord *shape : shapes)
        inked += shape->advance;
    const double space = _shaper->spaceAdvance();
    const double natural = naturalWidth(shapes, space);
    const double available = width / line.scale;
    const std::size_t gaps = shapes.empty() ? 0 : shapes.size() - 1;

    double gap = space;
    double total = natural;
    if (set.role == LineRole::Verses && gaps > 0 && natural >= shortLineShare * available) {
        // A full line: stretch (or shrink) the spaces to the block width.
        gap = std::max((available - inked) / double(gaps), kMinimumSpaceShare * space);
        total = inked + gap * double(gaps);
    }
    if (total > available)
        line.scale = width / total;
    line.originX = left + (width - total * line.scale) / 2;

    double x = total;
    for (const SetWord &word : set.words) {
        x -= word.shape->advance;
        line.words.push_back({word.shape, x, word.sura, word.aya});
        x -= gap;
    }
    return line;
}

PageLayout PageComposer::compose(int page) const
{
    if (page < 1 || page > kPageCount)
        throw TypesetError(QStringLiteral("%1: no page %2").arg(_reading).arg(page));
    const std::vector<SetLine> &lines = _pages[page - 1];

    PageLayout layout;
    layout.reading = _reading;
    layout.page = page;
    if (page <= kOpeningPages) {
        const int lineCount = lines.empty() ? 0 : lines.back().number;
        double widest = 0;
        for (const SetLine &line : lines) {
            if (line.role == LineRole::Verses)
                widest = std::max(widest, naturalWidth(shapesOf(line), _shaper->spaceAdvance()) * _fontScale);
        }
        layout.blockWidth = std::clamp(widest, geometry::kOpeningBlockMinWidth, geometry::kBlockWidth);
        layout.blockHeight = lineCount * geometry::kLineHeight;
        layout.blockTop = (geometry::kPageHeight - layout.blockHeight) / 2;
    } else {
        layout.blockWidth = geometry::kBlockWidth;
        layout.blockHeight = geometry::kLinesPerPage * geometry::kLineHeight;
        layout.blockTop = geometry::kBlockTop;
    }
    layout.blockLeft = (geometry::kPageWidth - layout.blockWidth) / 2;

    for (const SetLine &line : lines)
        layout.lines.push_back(layLine(line, layout.blockLeft, layout.blockTop, layout.blockWidth,
                                       page <= kOpeningPages ? kOpeningShortLineShare : kShortLineShare));

    // The page number, centred below the frame.
    const ShapedWord *number = _pageNumbers[page - 1];
    LaidLine &pageNumber = layout.pageNumber;
    pageNumber.scale = _fontScale * kPageNumberScale;
    pageNumber.baseline = layout.blockTop + layout.blockHeight + geometry::kFramePadding
        + geometry::kPageNumberGap;
    pageNumber.originX = geometry::kPageWidth / 2.0 - number->advance * pageNumber.scale / 2;
    pageNumber.words.push_back({number, 0, 0, 0});
    return layout;
}

} // namespace lumara::typeset
