#include "reader/screen/bar_icons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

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
    head.addEllipse(QPointF(9, 9), 4, 4);
    QPainterPath body;
    body.moveTo(1.5, 20);
    body.cubicTo(1.5, 15.5, 5, 14.5, 9, 14.5);
    body.cubicTo(13, 14.5, 16.5, 15.5, 16.5, 20);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.drawPath(head.united(body));
    QPen wave = p.pen();
    wave.setStyle(Qt::SolidLine);
    wave.setColor(p.brush().color());
    wave.setWidthF(1.8);
    wave.setCapStyle(Qt::RoundCap);
    p.setPen(wave);
    p.setBrush(Qt::NoBrush);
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
    p.drawPath(disc.subtracted(shadow));
}

void drawOpenBook(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    QPainterPath pages;
    pages.moveTo(12, 7);
    pages.cubicTo(9.5, 5.5, 6, 5, 2.5, 5.5);
    pages.lineTo(2.5, 18);
    pages.cubicTo(6, 17.5, 9.5, 18, 12, 19.5);
    pages.cubicTo(14.5, 18, 18, 17.5, 21.5, 18);
    pages.lineTo(21.5, 5.5);
    pages.cubicTo(18, 5, 14.5, 5.5, 12, 7);
    pages.lineTo(12, 19.5);
    p.drawPath(pages);
}

void drawNumberEntry(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2.5, 5.5, 19, 13), 2.5, 2.5);
    QFont font = p.font();
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(2.5, 5.5, 19, 13), Qt::AlignCenter, QStringLiteral("123"));
}

void drawList(QPainter &p)
{
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row) {
        const double y = 6 + row * 5.5;
        p.drawEllipse(QPointF(5, y + 1), 1.5, 1.5);
        p.drawRect(QRectF(8.5, y, 12.5, 2));
    }
}

void drawLayers(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF {QPointF(12, 2.5), QPointF(21, 9.5), QPointF(12, 16.5), QPointF(3, 9.5)});
    QPainterPath lower;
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
    p.drawRect(QRectF(12, 4.5, 9.5, 15));
}

QPixmap tinted(const QPixmap &source, const QColor &color)
{
    QPixmap result = source;
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), color);
    return result;
}

} // namespace

QString glyphThemeName(Glyph glyph)
{
    switch (glyph) {
        case Glyph::repeat:
            return QStringLiteral("media-playlist-repeat");
        case Glyph::skipNext:
            return QStringLiteral("media-skip-forward");
        case Glyph::skipPrevious:
            return QStringLiteral("media-skip-backward");
        case Glyph::play:
            return QStringLiteral("media-playback-start");
        case Glyph::pause:
            return QStringLiteral("media-playback-pause");
        case Glyph::stop:
            return QStringLiteral("media-playback-stop");
        case Glyph::list:
            return QStringLiteral("format-list-unordered");
        // The common themes have no crescent, open book, number field, layer stack, speaking
        // head or page fits among their action icons; these are always drawn.
        case Glyph::speakingHead:
        case Glyph::crescentMoon:
        case Glyph::openBook:
        case Glyph::numberEntry:
        case Glyph::layers:
        case Glyph::fitWidth:
        case Glyph::fitPage:
            return {};
    }
    return {};
}

QPixmap drawnGlyph(Glyph glyph, int size, const QColor &color)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / double(kIconSize), size / double(kIconSize));
    QPen pen(color, 2);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(color);
    switch (glyph) {
        case Glyph::repeat:
            drawRepeat(p);
            break;
        case Glyph::skipNext:
            drawSkip(p, true);
            break;
        case Glyph::skipPrevious:
            drawSkip(p, false);
            break;
        case Glyph::play:
            drawPlay(p);
            break;
        case Glyph::pause:
            drawPause(p);
            break;
        case Glyph::stop:
            drawStop(p);
            break;
        case Glyph::speakingHead:
            drawSpeakingHead(p);
            break;
        case Glyph::crescentMoon:
            drawCrescentMoon(p);
            break;
        case Glyph::openBook:
            drawOpenBook(p);
            break;
        case Glyph::numberEntry:
            drawNumberEntry(p);
            break;
        case Glyph::list:
            drawList(p);
            break;
        case Glyph::layers:
            drawLayers(p);
            break;
        case Glyph::fitWidth:
            drawFitWidth(p);
            break;
        case Glyph::fitPage:
            drawFitPage(p);
            break;
    }
    return pixmap;
}

QIcon glyphIcon(Glyph glyph, const QColor &color)
{
    const QString name = glyphThemeName(glyph);
    const QIcon themed = name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
    QIcon icon;
    for (int size : {kIconSize, 2 * kIconSize}) {
        const QPixmap source = themed.isNull() ? QPixmap() : themed.pixmap(size, size);
        icon.addPixmap(source.isNull() ? drawnGlyph(glyph, size, color) : tinted(source, color));
    }
    return icon;
}

void useIconThemeWithMediaIcons()
{
    if (QIcon::fromTheme(QStringLiteral("media-playback-start")).isNull())
        QIcon::setThemeName(QStringLiteral("breeze"));
}

} // namespace lumara
