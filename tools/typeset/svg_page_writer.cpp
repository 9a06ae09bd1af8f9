#include "tools/typeset/svg_page_writer.h"

#include "tools/typeset/number_format.h"
#include "tools/typeset/ornament_art.h"
#include "tools/typeset/page_geometry.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace lumara::typeset {

namespace {

constexpr int kCoordinateDecimals = 2;
constexpr int kScaleDecimals = 6;
// The title frame sits inside its line band, inset by this much above and below.
constexpr double kTitleFrameInsetY = 6.0;

QByteArray num(double value, int decimals = kCoordinateDecimals)
{
    return plainDecimal(value, decimals);
}

QByteArray glyphId(std::uint32_t glyph)
{
    return 'g' + QByteArray::number(glyph);
}

QByteArray partId(int part)
{
    return 'p' + QByteArray::number(part);
}

// Uses of the glyphs of the words [first, last) of a line, inside a group carrying the
// line's transform and the given class.
void writeWords(QByteArray &svg, const QByteArray &groupClass, const LaidLine &line, std::size_t first,
                std::size_t last, const GlyphOutlines &outlines)
{
    const QByteArray scale = num(line.scale * GlyphShaper::kOutlineUnit, kScaleDecimals);
    svg += "<g class=\"" + groupClass + "\" transform=\"matrix(" + scale + " 0 0 " + scale + ' ' + num(line.originX)
        + ' ' + num(line.baseline) + ")\">";
    const auto use = [&](const QByteArray &id, const QByteArray &x, const QByteArray &y) {
        svg += "<use href=\"#" + id + '"';
        if (x != "0")
            svg += " x=\"" + x + '"';
        if (y != "0")
            svg += " y=\"" + y + '"';
        svg += "/>";
    };
    // Every use straight in the line's group, placed from the line's origin: a group per word
    // would cost each page load and draw an element and a transform per word.
    for (std::size_t w = first; w < last; ++w) {
        const PlacedWord &word = line.words[w];
        for (std::size_t g = 0; g < word.shape->glyphs.size(); ++g) {
            const ShapedGlyph &glyph = word.shape->glyphs[g];
            const QByteArray x = num(word.glyphX(g) / GlyphShaper::kOutlineUnit, 0);
            const QByteArray y = num(double(glyph.y) / GlyphShaper::kOutlineUnit, 0);
            for (const QByteArray &id : glyphUseIds(outlines, glyph.glyph))
                use(id, x, y);
        }
    }
    // The lengthened joins of these words, one path of bars: each as long as its join is
    // lengthened, overlapping the letters as the tatweel does, and at each end as thick as the
    // letter's stroke it meets. Each bar after the first moves from where the one before
    // began, and all are on the outline grid, a seventh of a pixel at 1080 pixels wide: the
    // path reads in fewer bytes.
    QByteArray bars;
    long atX = 0, atY = 0;
    for (std::size_t w = first; w < last; ++w) {
        const PlacedWord &word = line.words[w];
        for (const Elongation &elongation : word.elongations) {
            const KashidaPoint &point = *elongation.point;
            const double unit = GlyphShaper::kOutlineUnit;
            const long left = std::lround((word.barX(elongation) + point.barInk.left) / unit);
            const long right =
                std::lround((word.barX(elongation) + elongation.length + point.barInk.right - point.barAdvance) / unit);
            const auto onGrid = [&](double y) {
                return std::lround((point.barY + y) / unit);
            };
            const long leftTop = onGrid(point.leftEnd.top), leftBottom = onGrid(point.leftEnd.bottom);
            const long rightTop = onGrid(point.rightEnd.top), rightBottom = onGrid(point.rightEnd.bottom);
            const auto n = [](long value) {
                return QByteArray::number(qint64(value));
            };
            bars += (bars.isEmpty() ? 'M' : 'm') + n(left - atX) + ' ' + n(leftTop - atY);
            bars += rightTop == leftTop ? 'h' + n(right - left) : 'l' + n(right - left) + ' ' + n(rightTop - leftTop);
            bars += 'v' + n(rightBottom - rightTop);
            bars += rightBottom == leftBottom ? 'h' + n(left - right)
                                              : 'l' + n(left - right) + ' ' + n(leftBottom - rightBottom);
            bars += 'z';
            atX = left;
            atY = leftTop;
        }
    }
    if (!bars.isEmpty())
        svg += "<path d=\"" + bars + "\"/>";
    svg += "</g>\n";
}

QByteArray lineClass(const LaidLine &line, const PlacedWord &word)
{
    switch (line.role) {
        case LineRole::chapterTitle:
            return 't' + QByteArray::number(line.chapter);
        case LineRole::basmala:
            return 'b' + QByteArray::number(line.chapter);
        case LineRole::verses:
            break;
    }
    return verseGroupClass(word.chapter, word.verse);
}

// The root element of a page-sized image.
QByteArray svgStart()
{
    const QByteArray width = QByteArray::number(geometry::kPageWidth);
    const QByteArray height = QByteArray::number(geometry::kPageHeight);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height + "\" viewBox=\"0 0 "
        + width + ' ' + height + "\">\n";
}

} // namespace

std::vector<QByteArray> glyphUseIds(const GlyphOutlines &outlines, std::uint32_t glyph)
{
    const GlyphOutlines::Drawing &drawing = outlines.drawing(glyph);
    std::vector<QByteArray> ids;
    for (const int part : drawing.sharedParts)
        ids.push_back(partId(part));
    if (!drawing.ownPath.isEmpty())
        ids.push_back(glyphId(glyph));
    return ids;
}

QByteArray verseGroupClass(int chapter, int verse)
{
    return 'v' + QByteArray::number(chapter) + '-' + QByteArray::number(verse);
}

bool hasCommonFrame(const PageLayout &layout)
{
    return layout.blockLeft == geometry::kBlockLeft && layout.blockTop == geometry::kBlockTop
        && layout.blockWidth == geometry::kBlockWidth && layout.blockHeight == geometry::kBlockHeight;
}

QByteArray writeFrameSvg()
{
    return svgStart() + "<defs>\n" + ornamentDefsSvg() + "</defs>\n"
        + pageBorderSvg(geometry::kBlockLeft, geometry::kBlockTop, geometry::kBlockWidth, geometry::kBlockHeight,
                        geometry::kBorderMargin)
        + "</svg>\n";
}

QByteArray writePageSvg(const PageLayout &layout, const GlyphOutlines &outlines)
{
    QByteArray svg;
    svg.reserve(96 * 1024);
    svg += svgStart() + "<defs>\n";

    std::set<std::uint32_t> glyphs;
    const auto collect = [&](const LaidLine &line) {
        for (const PlacedWord &word : line.words) {
            for (const ShapedGlyph &glyph : word.shape->glyphs)
                glyphs.insert(glyph.glyph);
        }
    };
    for (const LaidLine &line : layout.lines)
        collect(line);
    collect(layout.pageNumber);
    for (const LaidLine &line : layout.furniture)
        collect(line);
    std::set<int> parts;
    for (const std::uint32_t glyph : glyphs) {
        const GlyphOutlines::Drawing &drawing = outlines.drawing(glyph);
        parts.insert(drawing.sharedParts.begin(), drawing.sharedParts.end());
        if (!drawing.ownPath.isEmpty())
            svg += "<path id=\"" + glyphId(glyph) + "\" d=\"" + drawing.ownPath + "\"/>\n";
    }
    for (const int part : parts)
        svg += "<path id=\"" + partId(part) + "\" d=\"" + outlines.sharedPartPath(part) + "\"/>\n";
    const bool titled = std::any_of(layout.lines.begin(), layout.lines.end(),
                                    [](const LaidLine &line) { return line.role == LineRole::chapterTitle; });
    if (titled || !hasCommonFrame(layout))
        svg += ornamentDefsSvg();
    svg += "</defs>\n";

    // Furniture: the richer border of the opening pages around their own text block (the
    // other pages share the one in frame.svg), and the frames of the chapter titles, each name
    // centred in its frame.
    if (!hasCommonFrame(layout))
        svg += openingBorderSvg(layout.blockLeft, layout.blockTop, layout.blockWidth, layout.blockHeight,
                                geometry::kBorderMargin);
    for (const LaidLine &line : layout.lines) {
        if (line.role != LineRole::chapterTitle)
            continue;
        double nameWidth = 0;
        for (const PlacedWord &word : line.words)
            nameWidth = std::max(nameWidth, word.x + word.advance());
        svg += titleFrameSvg(layout.blockLeft, line.bandTop + kTitleFrameInsetY, layout.blockWidth,
                             line.bandHeight - 2 * kTitleFrameInsetY, nameWidth * line.scale);
    }

    for (const LaidLine &line : layout.lines) {
        std::size_t first = 0;
        for (std::size_t w = 1; w <= line.words.size(); ++w) {
            const bool sameGroup =
                w < line.words.size() && lineClass(line, line.words[w]) == lineClass(line, line.words[first]);
            if (sameGroup)
                continue;
            writeWords(svg, lineClass(line, line.words[first]), line, first, w, outlines);
            first = w;
        }
    }
    writeWords(svg, "n", layout.pageNumber, 0, layout.pageNumber.words.size(), outlines);
    for (const LaidLine &line : layout.furniture)
        writeWords(svg, "f", line, 0, line.words.size(), outlines);
    svg += "</svg>\n";
    return svg;
}

} // namespace lumara::typeset
