#include "tools/typeset/glyph_outlines.h"
#include "tests/tools/typeset/contours_path.h"
#include "tools/typeset/outline_strips.h"
#include "tools/typeset/page_composer.h"
#include "tools/typeset/page_geometry.h"
#include "tools/typeset/reading_source.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>
#include <set>
#include <tuple>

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

// The coverage of paths drawn one over another, anti-aliased at `scale` pixels per outline
// unit and moved right by `shift` of a pixel, on a canvas over `box`.
QImage inkAt(const std::vector<QPainterPath> &paths, const QRectF &box, double scale, double shift)
{
    QImage image(int(box.width() * scale) + 6, int(box.height() * scale) + 6, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(3 + shift, 3);
    painter.scale(scale, scale);
    painter.translate(-box.topLeft());
    for (const QPainterPath &path : paths)
        painter.fillPath(path, Qt::black);
    return image;
}

// The ink of each column of pixels.
std::vector<qint64> columnInk(const QImage &image)
{
    std::vector<qint64> columns(std::size_t(image.width()), 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            columns[std::size_t(x)] += qAlpha(image.pixel(x, y));
    }
    return columns;
}

// The verse-end ornament, drawn in strips for speed, shows no seam where they meet: at every
// size a page is drawn, from a small window to a large zoom on a dense screen, and wherever
// the cut falls within a pixel, no column of pixels where they meet is lighter than the
// ornament as the font draws it and lighter than its neighbours on both sides, and none
// carries ink across what the ornament leaves clear.
TEST(GlyphOutlines, OrnamentInStripsShowsNoSeamAtAnySize)
{
    if (!QDir(kSource).exists())
        GTEST_SKIP() << "no mushaf source at " << qPrintable(kSource);
    const PageComposer composer(loadReadingSource(kSource, QStringLiteral("hafs")));
    const PageLayout page = composer.compose(3);
    const GlyphOutlines outlines(composer.shaper(), {page});

    // The ornament: the shared parts of a verse-end mark; of the marks, one whose number is its
    // own (one digit), so that its shared parts are the ornament's strips alone.
    std::uint32_t mark = 0;
    std::size_t fewest = 0;
    for (const LaidLine &line : page.lines) {
        for (const PlacedWord &word : line.words) {
            for (const ShapedGlyph &glyph : word.shape->glyphs) {
                const std::size_t parts = outlines.drawing(glyph.glyph).sharedParts.size();
                if (parts >= 2 && (mark == 0 || parts < fewest))
                    std::tie(mark, fewest) = std::pair(glyph.glyph, parts);
            }
        }
    }
    ASSERT_NE(mark, 0u) << "no glyph draws a part in strips";
    // The strips, each filled on its own as a page draws them, where they meet, and the
    // ornament as the font draws it: the mark's contours but those of its number.
    std::vector<QPainterPath> strips;
    for (const int part : outlines.drawing(mark).sharedParts)
        strips.push_back(contoursPath(contoursOf(outlines.sharedPartPath(part))));
    std::vector<std::pair<double, double>> meetings;
    for (std::size_t k = 1; k < strips.size(); ++k)
        meetings.emplace_back(strips[k].boundingRect().left(), strips[k - 1].boundingRect().right());
    const std::vector<Contour> number = contoursOf(outlines.drawing(mark).ownPath);
    std::vector<Contour> ornament;
    for (const Contour &contour : composer.shaper().outline(mark)) {
        if (std::find(number.begin(), number.end(), contour) == number.end())
            ornament.push_back(contour);
    }
    const QPainterPath whole = contoursPath(ornament);
    const QRectF box = whole.boundingRect().adjusted(-4, -4, 4, 4);

    // Pixels per outline unit on a page drawn `width` pixels wide.
    const double unitsPerPage = double(geometry::kPageWidth) / (page.lines.back().scale * GlyphShaper::kOutlineUnit);
    for (const int width : {400, 540, 720, 900, 1080, 1620, 2160, 3240, 4320, 6480}) {
        const double scale = double(width) / unitsPerPage;
        for (const double shift : {0.0, 0.25, 0.5, 0.75}) {
            const QImage splitImage = inkAt(strips, box, scale, shift);
            const QImage wholeImage = inkAt({whole}, box, scale, shift);
            const std::vector<qint64> split = columnInk(splitImage), full = columnInk(wholeImage);
            // What each column lost against the whole drawing, in parts of a fully inked column
            // of the ornament's height.
            const double column = 255.0 * scale * box.height();
            std::vector<double> lost(split.size());
            for (std::size_t x = 0; x < split.size(); ++x)
                lost[x] = double(full[x] - split[x]) / column;
            // Around each meeting of two strips (their anti-aliased edges there are drawn twice,
            // darker), from two pixels before it to two pixels after.
            for (const auto &[from, to] : meetings) {
                const auto pixel = [&](double units) {
                    return std::size_t(std::lround(3 + shift + (units - box.left()) * scale));
                };
                for (std::size_t x = pixel(from) - 2; x <= pixel(to) + 2; ++x) {
                    EXPECT_LT(std::min(lost[x], lost[x] - std::max(lost[x - 1], lost[x + 1])), 0.008)
                        << "a lighter column " << x << " on a page " << width << " px wide, shifted " << shift;
                    // Nor a hairline across what the ornament leaves clear.
                    for (int y = 1; y + 1 < splitImage.height(); ++y) {
                        int near = 0;
                        for (int dy = -1; dy <= 1; ++dy) {
                            for (int dx = -1; dx <= 1; ++dx)
                                near = std::max(near, qAlpha(wholeImage.pixel(int(x) + dx, y + dy)));
                        }
                        if (near == 0) {
                            EXPECT_LE(qAlpha(splitImage.pixel(int(x), y)), 8)
                                << "ink in the clear at " << x << ", " << y << " on a page " << width << " px wide";
                        }
                    }
                }
            }
        }
    }
}

} // namespace
