#include "tools/typeset/glyph_outlines.h"
#include "tests/tools/typeset/contours_path.h"
#include "tools/typeset/outline_strips.h"
#include "tools/typeset/page_composer.h"
#include "tools/typeset/reading_source.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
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

// The coverage of paths drawn one over another as a page draws them, anti-aliased at a
// quarter of a pixel per outline unit, on a canvas over `box`.
QImage inkOf(const std::vector<QPainterPath> &paths, const QRectF &box)
{
    constexpr double scale = 0.25;
    QImage image(int(box.width() * scale) + 4, int(box.height() * scale) + 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(2, 2);
    painter.scale(scale, scale);
    painter.translate(-box.topLeft());
    for (const QPainterPath &path : paths)
        painter.fillPath(path, Qt::black);
    return image;
}

// A glyph is drawn as its shared parts and its own contours: exactly its outline's contours,
// or for a part drawn in strips, the same ink.
TEST(GlyphOutlines, EveryGlyphDrawsTheInkOfItsOutline)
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
    int sharing = 0, inStrips = 0;
    for (const std::uint32_t glyph : glyphs) {
        const std::vector<Contour> expected = composer.shaper().outline(glyph);
        const GlyphOutlines::Drawing &drawing = outlines.drawing(glyph);
        std::vector<Contour> drawn = contoursOf(drawing.ownPath);
        std::vector<QPainterPath> fills {contoursPath(drawn)};
        for (const int part : drawing.sharedParts) {
            const std::vector<Contour> shared = contoursOf(outlines.sharedPartPath(part));
            drawn.insert(drawn.end(), shared.begin(), shared.end());
            fills.push_back(contoursPath(shared));
        }
        sharing += drawing.sharedParts.empty() ? 0 : 1;
        if (drawn.size() == expected.size() && std::is_permutation(drawn.begin(), drawn.end(), expected.begin()))
            continue;
        ++inStrips;
        // Strips were simplified within a unit and overlap, where their anti-aliased edges are
        // drawn twice (a quarter darker at most): no area may be lost, gained or left with a
        // seam.
        const QPainterPath want = contoursPath(expected);
        QRectF box = want.boundingRect();
        for (const QPainterPath &fill : fills)
            box = box.united(fill.boundingRect());
        const QImage a = inkOf({want}, box.adjusted(-4, -4, 4, 4)), b = inkOf(fills, box.adjusted(-4, -4, 4, 4));
        qint64 inkA = 0, inkB = 0;
        int worst = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                inkA += qAlpha(a.pixel(x, y));
                inkB += qAlpha(b.pixel(x, y));
                worst = std::max(worst, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
            }
        }
        EXPECT_LE(worst, 96) << "glyph " << glyph;
        EXPECT_NEAR(double(inkB), double(inkA), 0.03 * double(inkA)) << "glyph " << glyph;
    }
    // Page 585 alone has dozens of numbered verse-end marks, all with the same ornament, which
    // is drawn in strips.
    EXPECT_GE(sharing, 20);
    EXPECT_GE(inStrips, 20);
}

} // namespace
