#include "tools/typeset/glyph_outlines.h"
#include "tools/typeset/page_composer.h"
#include "tools/typeset/page_geometry.h"
#include "tools/typeset/reading_source.h"
#include "tools/typeset/svg_page_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <optional>

using namespace lumara::typeset;

namespace {

const QString kSource = QStringLiteral(LUMARA_MUSHAF_SOURCE_DIR);

// A page drawn six times as wide as a 1080-pixel window would show it.
constexpr double kPixelsPerUnit = 6.0 * 1080 / geometry::kPageWidth;

// The dark run of a column of pixels that holds row `y`: its first and last rows.
std::optional<std::pair<int, int>> inkRun(const QImage &image, int x, int y)
{
    const auto dark = [&](int row) {
        return qGray(image.pixel(x, row)) < 128;
    };
    if (x < 0 || x >= image.width() || !dark(y))
        return std::nullopt;
    int top = y, bottom = y;
    while (top > 0 && dark(top - 1))
        --top;
    while (bottom + 1 < image.height() && dark(bottom + 1))
        ++bottom;
    return std::pair(top, bottom);
}

// The bars of lengthened joins run on from the letters they join without a step: a column
// of pixels just inside a bar's end and one just past it, into the letter, have their ink's
// top and bottom within a pixel of each other, on a page drawn at six times a 1080-pixel
// window. In the readings whose fonts' strokes differ most from their tatweel.
TEST(ElongationBars, MeetTheirLettersWithoutAStepAtSixTimes)
{
    if (!QDir(kSource).exists())
        GTEST_SKIP() << "no mushaf source at " << qPrintable(kSource);
    for (const auto &[reading, number] : {std::pair("hafs", 3), std::pair("warsh", 3), std::pair("douri", 50)}) {
        const PageComposer composer(loadReadingSource(kSource, QString::fromLatin1(reading)));
        const PageLayout page = composer.compose(number);
        const GlyphOutlines outlines(composer.shaper(), {page});
        QSvgRenderer svg(writePageSvg(page, outlines));
        ASSERT_TRUE(svg.isValid());
        int ends = 0;
        for (const LaidLine &line : page.lines) {
            // The line's band, drawn alone.
            const QRectF band(0, line.bandTop, geometry::kPageWidth, line.bandHeight);
            QImage image(int(band.width() * kPixelsPerUnit), int(band.height() * kPixelsPerUnit), QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.scale(kPixelsPerUnit, kPixelsPerUnit);
                painter.translate(-band.topLeft());
                svg.render(&painter, QRectF(0, 0, geometry::kPageWidth, geometry::kPageHeight));
            }
            for (const PlacedWord &word : line.words) {
                for (const Elongation &elongation : word.elongations) {
                    const KashidaPoint &point = *elongation.point;
                    const double left = line.pageX(word.barX(elongation) + point.barInk.left);
                    const double right =
                        line.pageX(word.barX(elongation) + elongation.length + point.barInk.right - point.barAdvance);
                    const double middle =
                        line.baseline + line.scale * (point.barY + (point.barInk.top + point.barInk.bottom) / 2);
                    const int y = int((middle - band.top()) * kPixelsPerUnit);
                    // Each end: a pixel inside the bar, a pixel past it.
                    for (const auto &[end, outward] : {std::pair(left, -1), std::pair(right, 1)}) {
                        const int x = int(std::lround(end * kPixelsPerUnit));
                        const auto inBar = inkRun(image, x - outward, y);
                        const auto inLetter = inkRun(image, x + outward, y);
                        ASSERT_TRUE(inBar && inLetter) << reading << " " << number << " line " << line.number;
                        EXPECT_LE(std::abs(inBar->first - inLetter->first), 1)
                            << reading << " page " << number << " line " << line.number << " x " << x << " top";
                        EXPECT_LE(std::abs(inBar->second - inLetter->second), 1)
                            << reading << " page " << number << " line " << line.number << " x " << x << " bottom";
                        ++ends;
                    }
                }
            }
        }
        EXPECT_GT(ends, 20) << reading << " page " << number << " has lengthened joins to look at";
    }
}

} // namespace
