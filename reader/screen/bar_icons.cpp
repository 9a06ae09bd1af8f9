/*
 * Draws the bars' glyphs as vector shapes and wraps them in icons. glyphIcon hands a
 * GlyphIconEngine to a QIcon; when the icon is painted, the engine maps the target rectangle to a
 * 24 unit grid, sets pen and brush to the glyph's colour and calls drawGlyph, which picks the
 * drawer. The drawers take their colour from that pen and brush and may leave both changed, since
 * the engine saves and restores the painter around them.
 */
#include "reader/screen/bar_icons.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>

namespace lumara {

namespace {

constexpr int kIconSize = 24;

// Each drawer paints on a 24 x 24 grid with the pen and brush already in the glyph's colour.
void drawRepeat(QPainter &p)
{
    QPainterPath path;
    path.moveTo(5, 11);
    path.lineTo(5, 8);
    path.lineTo(17, 8);
    path.moveTo(19, 13);
    path.lineTo(19, 16);
    path.lineTo(7, 16);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // The colour is copied from the pen before the pen is switched off: setPen(Qt::NoPen) installs
    // a fresh black pen, and the arrowheads would come out black.
    p.setBrush(p.pen().color());
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF {QPointF(16, 4.5), QPointF(20.5, 8), QPointF(16, 11.5)});
    p.drawPolygon(QPolygonF {QPointF(8, 12.5), QPointF(3.5, 16), QPointF(8, 19.5)});
}

void drawSkip(QPainter &p, bool forward)
{
    p.setPen(Qt::NoPen);
    if (forward) {
        p.drawPolygon(QPolygonF {QPointF(6, 6), QPointF(14.5, 12), QPointF(6, 18)});
        p.drawRect(QRectF(16, 6, 2, 12));
    } else {
        // The forward shape mirrored about x = 12: the tip at 14.5 moves to 9.5, the bar at 16..18
        // to 6..8.
        p.drawPolygon(QPolygonF {QPointF(18, 6), QPointF(9.5, 12), QPointF(18, 18)});
        p.drawRect(QRectF(6, 6, 2, 12));
    }
}

void drawPlay(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF {QPointF(8, 5), QPointF(19, 12), QPointF(8, 19)});
}

void drawPause(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(6, 5, 4, 14));
    p.drawRect(QRectF(14, 5, 4, 14));
}

void drawStop(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(6, 6, 12, 12));
}

void drawSpeakingHead(QPainter &p)
{
    // A head in profile facing the sound waves it sends out.
    QPainterPath head;
    // The head ends at y = 13 and the shoulders begin at 14.5, so a narrow gap separates them.
    head.addEllipse(QPointF(9, 9), 4, 4);
    QPainterPath body;
    body.moveTo(1.5, 20);
    body.cubicTo(1.5, 15.5, 5, 14.5, 9, 14.5);
    body.cubicTo(13, 14.5, 16.5, 15.5, 16.5, 20);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.drawPath(head.united(body));
    // NoPen has already replaced the engine's pen, so style, colour, width and cap are set again,
    // the colour coming from the brush.
    QPen wave = p.pen();
    wave.setStyle(Qt::SolidLine);
    wave.setColor(p.brush().color());
    wave.setWidthF(1.8);
    wave.setCapStyle(Qt::RoundCap);
    p.setPen(wave);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock:
    // starting at -60 and spanning 120 degrees, the arc ends at +60 and bulges away from the head.
    p.drawArc(QRectF(12.5, 4.5, 6, 9), -60 * 16, 120 * 16);
    p.drawArc(QRectF(13, 1.5, 9, 15), -60 * 16, 120 * 16);
}

void drawCrescentMoon(QPainter &p)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(12, 12), 8.5, 8.5);
    QPainterPath shadow;
    shadow.addEllipse(QPointF(16.5, 9), 7.5, 7.5);
    p.setPen(Qt::NoPen);
    // The disc cut out lies up and to the right, which leaves the crescent at the lower left.
    p.drawPath(disc.subtracted(shadow));
}

void drawOpenBook(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    QPainterPath pages;
    pages.moveTo(12, 7);
    pages.cubicTo(9.5, 5.5, 6, 5, 3, 5.5);
    pages.lineTo(3, 18);
    pages.cubicTo(6, 17.5, 9.5, 18, 12, 19.5);
    pages.cubicTo(14.5, 18, 18, 17.5, 21, 18);
    pages.lineTo(21, 5.5);
    pages.cubicTo(18, 5, 14.5, 5.5, 12, 7);
    // The outline is back at the top of the spine here; this last line draws the spine itself.
    pages.lineTo(12, 19.5);
    p.drawPath(pages);
}

void drawNumberEntry(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    // The 2 pixel outline centred on whole pixels: sharp at scale 1.
    const QRectF field(3, 6, 18, 12);
    p.drawRoundedRect(field, 2.5, 2.5);
    // The digits as outlines, so they scale with the rest of the glyph instead of being hinted
    // to the pixel grid of one size.
    QFont font = p.font();
    font.setPixelSize(8);
    font.setBold(true);
    QPainterPath digits;
    digits.addText(0, 0, font, QStringLiteral("123"));
    // The text was laid out at the origin; moving the centre of its bounding box onto the field's
    // centre keeps it centred whatever the font's metrics.
    digits.translate(field.center() - digits.boundingRect().center());
    p.fillPath(digits, p.pen().color());
}

void drawList(QPainter &p)
{
    // Rows and bars on whole pixels, so that at scale 1 no edge falls between two.
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row) {
        // Rows start at 6, 11 and 16; each dot is centred on y + 1, the middle of its 2 unit bar.
        const double y = 6 + row * 5;
        p.drawEllipse(QPointF(5, y + 1), 1.25, 1.25);
        p.drawRect(QRectF(9, y, 12, 2));
    }
}

void drawLayers(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF {QPointF(12, 2.5), QPointF(21, 9.5), QPointF(12, 16.5), QPointF(3, 9.5)});
    QPainterPath lower;
    // Only the front edge of the lower sheet shows, 4 units under the upper one: 13.5 against 9.5
    // at the sides, 20.5 against 16.5 at the tip.
    lower.moveTo(3, 13.5);
    lower.lineTo(12, 20.5);
    lower.lineTo(21, 13.5);
    lower.lineTo(21, 15.5);
    lower.lineTo(12, 22.5);
    lower.lineTo(3, 15.5);
    lower.closeSubpath();
    p.drawPath(lower);
}

// A page between two arrows pointing to the sides.
void drawFitWidth(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(7, 3.5, 10, 17));
    p.drawLine(QPointF(2, 12), QPointF(5, 12));
    p.drawLine(QPointF(19, 12), QPointF(22, 12));
    // The shafts above are stroked and the heads below filled, so the pen goes off only once the
    // lines are drawn and its colour is copied.
    p.setBrush(p.pen().color());
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF {QPointF(0.5, 12), QPointF(3.5, 9), QPointF(3.5, 15)});
    p.drawPolygon(QPolygonF {QPointF(23.5, 12), QPointF(20.5, 9), QPointF(20.5, 15)});
}

// Two whole pages side by side.
void drawFitPage(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 4.5, 9.5, 15));
    // Starts at x = 12, where the first page ends, so the two outlines share one edge.
    p.drawRect(QRectF(12, 4.5, 9.5, 15));
}

// A dial: an arc open at the bottom and its needle leaning toward the fast end.
void drawSpeedometer(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    // From -30 over 240 degrees to 210, which leaves the lowest 120 degrees open. The rectangle's
    // centre, (12, 13), is also the needle's pivot.
    p.drawArc(QRectF(3, 4, 18, 18), -30 * 16, 240 * 16);
    p.drawLine(QPointF(12, 13), QPointF(17, 8));
    p.setBrush(p.pen().color());
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(12, 13), 2, 2);
}

void drawGlyph(QPainter &p, Glyph glyph)
{
    // Without a default, a compiler can warn about a Glyph added with no case here.
    switch (glyph) {
        case Glyph::repeat:
            return drawRepeat(p);
        case Glyph::skipNext:
            return drawSkip(p, true);
        case Glyph::skipPrevious:
            return drawSkip(p, false);
        case Glyph::play:
            return drawPlay(p);
        case Glyph::pause:
            return drawPause(p);
        case Glyph::stop:
            return drawStop(p);
        case Glyph::speakingHead:
            return drawSpeakingHead(p);
        case Glyph::crescentMoon:
            return drawCrescentMoon(p);
        case Glyph::openBook:
            return drawOpenBook(p);
        case Glyph::numberEntry:
            return drawNumberEntry(p);
        case Glyph::list:
            return drawList(p);
        case Glyph::layers:
            return drawLayers(p);
        case Glyph::fitWidth:
            return drawFitWidth(p);
        case Glyph::fitPage:
            return drawFitPage(p);
        case Glyph::speedometer:
            return drawSpeedometer(p);
    }
}

// Paints the glyph into any rectangle at the painter's own resolution, so a screen at twice
// the density gets twice the detail rather than a stretched bitmap.
class GlyphIconEngine : public QIconEngine {
public:
    GlyphIconEngine(Glyph glyph, const QColor &color) : _glyph(glyph), _color(color) { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor color = _color;
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * kDisabledOpacity);
        // The largest square that fits, centred: a 48 x 24 rectangle gives side 24, starting 12
        // from its left edge.
        const double side = std::min(rect.width(), rect.height());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::TextAntialiasing);
        painter->translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
        painter->scale(side / kIconSize, side / kIconSize);
        // The width is in grid units, so the stroke grows with the glyph: 2 pixels at side 24, 4
        // at side 48.
        QPen pen(color, 2);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->setPen(pen);
        painter->setBrush(color);
        drawGlyph(*painter, _glyph);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` counts device pixels, `scale` of them to a logical pixel.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // A new pixmap's contents are undefined, hence the transparent fill. The ratio is set
        // before the painter begins, so that painting is in logical pixels: 48 device pixels at
        // scale 2 give a 24 x 24 rectangle.
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        pixmap.setDevicePixelRatio(scale);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), (QSizeF(size) / scale).toSize()), mode, state);
        return pixmap;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new GlyphIconEngine(_glyph, _color); }
    QString key() const override { return QStringLiteral("lumara-glyph"); }

private:
    static constexpr double kDisabledOpacity = 0.38;

    Glyph _glyph;
    QColor _color;
};

} // namespace

QIcon glyphIcon(Glyph glyph, const QColor &color)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new GlyphIconEngine(glyph, color));
}

} // namespace lumara
