#include "tools/typeset/glyph_outlines.h"

#include "tools/typeset/outline_strips.h"
#include "tools/typeset/typeset_error.h"

#include <QHash>

#include <set>

namespace lumara::typeset {

namespace {

// A contour is shared once this many distinct glyphs draw it at the same place.
constexpr int kSharingGlyphs = 3;

// A shared part with this many points or more (the ornament of the verse-end marks, drawn for
// every verse) is drawn as kStrips upright strips, overlapping by kStripOverlap outline units
// each way: a pixel in all on a page drawn 320 pixels wide, so that at every size the reader
// draws a page each pixel along the cut is wholly within one strip or the other and no seam
// shows. A mark then draws in about two thirds of the time; more strips measured slower.
constexpr int kStripPoints = 200;
constexpr int kStrips = 2;
constexpr double kStripOverlap = 12.0;

// The path data of a shared part: one path, or one per strip for a complex part.
std::vector<QByteArray> sharedPartPaths(const std::vector<const Contour *> &contours)
{
    int points = 0;
    for (const Contour *contour : contours)
        points += commandPoints(*contour);
    if (points < kStripPoints)
        return {pathData(contours)};
    std::vector<QByteArray> paths;
    for (const std::vector<Contour> &strip :
         verticalStrips(contours, kStrips, kStripOverlap, GlyphShaper::kOutlineTolerance / 2)) {
        std::vector<const Contour *> pieces;
        for (const Contour &piece : strip)
            pieces.push_back(&piece);
        if (!pieces.empty())
            paths.push_back(pathData(pieces));
    }
    return paths;
}

QByteArray contourKey(const Contour &contour)
{
    return QByteArray::number(qint64(contour.startX)) + ',' + QByteArray::number(qint64(contour.startY))
        + contour.commands;
}

} // namespace

GlyphOutlines::GlyphOutlines(const GlyphShaper &shaper, const std::vector<PageLayout> &pages)
{
    std::set<std::uint32_t> glyphs;
    const auto addLine = [&](const LaidLine &line) {
        for (const PlacedWord &word : line.words) {
            for (const ShapedGlyph &glyph : word.shape->glyphs)
                glyphs.insert(glyph.glyph);
        }
    };
    for (const PageLayout &page : pages) {
        for (const LaidLine &line : page.lines)
            addLine(line);
        addLine(page.pageNumber);
        for (const LaidLine &line : page.furniture)
            addLine(line);
    }

    // Which glyphs draw each contour; contours drawn by the same glyphs form one part.
    std::map<std::uint32_t, Outline> outlines;
    QHash<QByteArray, QByteArray> glyphsOfContour;
    for (const std::uint32_t glyph : glyphs) {
        Outline outline = shaper.outline(glyph);
        std::set<QByteArray> keys;
        for (const Contour &contour : outline)
            keys.insert(contourKey(contour));
        for (const QByteArray &key : keys)
            glyphsOfContour[key] += QByteArray::number(glyph) + ' ';
        outlines.emplace(glyph, std::move(outline));
    }

    QHash<QByteArray, int> partByPath;
    for (const auto &[glyph, outline] : outlines) {
        std::map<QByteArray, std::vector<const Contour *>> shared; // by the glyphs drawing them
        std::vector<const Contour *> own;
        for (const Contour &contour : outline) {
            const QByteArray sharers = glyphsOfContour.value(contourKey(contour));
            if (sharers.count(' ') >= kSharingGlyphs)
                shared[sharers].push_back(&contour);
            else
                own.push_back(&contour);
        }
        Drawing drawing;
        drawing.ownPath = pathData(own);
        for (const auto &[sharers, contours] : shared) {
            for (const QByteArray &path : sharedPartPaths(contours)) {
                auto part = partByPath.constFind(path);
                if (part == partByPath.constEnd()) {
                    part = partByPath.insert(path, int(_sharedParts.size()));
                    _sharedParts.push_back(path);
                }
                drawing.sharedParts.push_back(*part);
            }
        }
        _drawings.emplace(glyph, std::move(drawing));
    }
}

const GlyphOutlines::Drawing &GlyphOutlines::drawing(std::uint32_t glyph) const
{
    const auto found = _drawings.find(glyph);
    if (found == _drawings.end())
        throw TypesetError(QStringLiteral("glyph %1 was not drawn").arg(glyph));
    return found->second;
}

const QByteArray &GlyphOutlines::sharedPartPath(int part) const
{
    return _sharedParts.at(std::size_t(part));
}

} // namespace lumara::typeset
