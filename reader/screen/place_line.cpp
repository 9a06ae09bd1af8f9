#include "reader/screen/place_line.h"

#include "reader/screen/interface_language.h"

#include <QPainter>

namespace lumara {

namespace {

constexpr int kMargin = 8;
const QString kSeparator = QStringLiteral(" · ");

} // namespace

QString divisionText(const Division &division, DivisionKind kind)
{
    const QString text =
        kind == DivisionKind::quarter ? PlaceLine::tr("الحزب %1، الربع %2") : PlaceLine::tr("الحزب %1، الثمن %2");
    return text.arg(interfaceNumber(division.hizb), interfaceNumber(division.division));
}

QStringList placePieces(const PagePlace &place, bool brief)
{
    QStringList pieces;
    if (!place.chapters.isEmpty())
        pieces << place.chapters.join(QStringLiteral("، "));
    if (place.division.hizb > 0) {
        const QString part = interfaceNumber(place.division.part);
        const QString hizb = interfaceNumber(place.division.hizb);
        const QString division = interfaceNumber(place.division.division);
        if (!brief)
            pieces << PlaceLine::tr("الجزء %1").arg(part) << divisionText(place.division, place.kind);
        else
            pieces << PlaceLine::tr("ج %1").arg(part)
                   << (place.kind == DivisionKind::quarter ? PlaceLine::tr("ح %1 ر %2") : PlaceLine::tr("ح %1 ث %2"))
                          .arg(hizb, division);
    }
    pieces << PlaceLine::tr("ص %1").arg(interfaceNumber(place.page));
    return pieces;
}

PlaceLine::PlaceLine(QWidget *parent) : QWidget(parent)
{
    QFont font = this->font();
    font.setPointSizeF(kPointSize);
    setFont(font);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void PlaceLine::showPlace(const PagePlace &place)
{
    _place = place;
    const QString text = placePieces(place, false).join(kSeparator);
    setToolTip(text);
    setAccessibleName(text);
    update();
}

void PlaceLine::setColor(const QColor &color)
{
    _color = color;
    update();
}

QString PlaceLine::shownText() const
{
    const QFontMetrics metrics(font());
    const int room = width() - 2 * kMargin;
    const QString full = placePieces(_place, false).join(kSeparator);
    if (metrics.horizontalAdvance(full) <= room)
        return full;
    QStringList brief = placePieces(_place, true);
    const QString briefText = brief.join(kSeparator);
    if (metrics.horizontalAdvance(briefText) <= room || brief.size() < 2)
        return briefText;
    // The chapters give way, then the part and hizb; the page number stays.
    const QString rest = kSeparator + QStringList(brief.mid(1)).join(kSeparator);
    const int left = room - metrics.horizontalAdvance(rest);
    if (!_place.chapters.isEmpty() && left > metrics.horizontalAdvance(QStringLiteral("…")) * 3)
        return metrics.elidedText(brief.first(), Qt::ElideRight, left) + rest;
    return brief.last();
}

QSize PlaceLine::sizeHint() const
{
    return {QFontMetrics(font()).horizontalAdvance(placePieces(_place, false).join(kSeparator)) + 2 * kMargin, 0};
}

QSize PlaceLine::minimumSizeHint() const
{
    return {0, 0};
}

void PlaceLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(_color);
    painter.setFont(font());
    painter.drawText(rect().adjusted(kMargin, 0, -kMargin, 0), Qt::AlignVCenter | Qt::AlignLeading, shownText());
}

} // namespace lumara
