#include "tools/typeset/glyph_outlines.h"
#include "tools/typeset/page_composer.h"
#include "tools/typeset/reading_source.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <set>

using namespace lumara::typeset;

namespace {

const QString kSource = QStringLiteral(LUMARA_MUSHAF_SOURCE_DIR);

// Contours of path data written by pathData(): each "m" moves relative to the previous
// contour's start, and its commands run to the next "m".
std::vector<Contour> contoursOf(const QByteArray &path)
{
    std::vector<Contour> contours;
    long x = 0, y = 0;
    const QRegularExpression move(QStringLiteral("^m(-?\\d+)( ?)(-?\\d+)"));
    for (const QByteArray &piece : path.split('m')) {
        if (piece.isEmpty())
            continue;
        const QString text = QString::fromLatin1('m' + piece);
        const QRegularExpressionMatch match = move.match(text);
        if (!match.hasMatch())
            return {};
        x += match.captured(1).toLong();
        y += match.captured(3).toLong();
        contours.push_back({x, y, text.mid(match.capturedLength()).toLatin1()});
    }
    return contours;
}

bool lessContour(const Contour &a, const Contour &b)
{
    return std::tie(a.startX, a.startY, a.commands) < std::tie(b.startX, b.startY, b.commands);
}

TEST(GlyphOutlines, EveryGlyphIsItsSharedPartsPlusItsOwnContours)
{
    if (!QDir(kSource).exists())
        GTEST_SKIP() << "no mushaf source at " << qPrintable(kSource);
    const PageComposer composer(loadReadingSource(kSource, QStringLiteral("hafs")));
    std::vector<PageLayout> pages;
    for (const int page : {1, 2, 3, 585, 604})
        pages.push_back(composer.compose(page));
    const GlyphOutlines outlines(composer.shaper(), pages);

    std::set<std::uint32_t> glyphs;
    for (const PageLayout &page : pages) {
        for (const LaidLine &line : page.lines) {
            for (const PlacedWord &word : line.words) {
                for (const ShapedGlyph &glyph : word.shape->glyphs)
                    glyphs.insert(glyph.glyph);
            }
        }
    }
    int sharing = 0;
    for (const std::uint32_t glyph : glyphs) {
        Outline expected = composer.shaper().outline(glyph);
        const GlyphOutlines::Drawing &drawing = outlines.drawing(glyph);
        std::vector<Contour> drawn = contoursOf(drawing.ownPath);
        for (const int part : drawing.sharedParts) {
            const std::vector<Contour> shared = contoursOf(outlines.sharedPartPath(part));
            drawn.insert(drawn.end(), shared.begin(), shared.end());
        }
        std::sort(expected.begin(), expected.end(), lessContour);
        std::sort(drawn.begin(), drawn.end(), lessContour);
        EXPECT_EQ(drawn, expected) << "glyph " << glyph;
        sharing += drawing.sharedParts.empty() ? 0 : 1;
    }
    // Page 585 alone has dozens of numbered verse-end marks, all with the same ornament.
    EXPECT_GE(sharing, 20);
}

} // namespace
