/*
 * Draws where a page stands: its chapters, its division and its number. placePieces() words these
 * in full or in brief, and shownText() picks a wording for the present width at each paint, so a
 * resize needs no stored layout. The accessible name and the size hint keep the full wording
 * whatever is drawn.
 */
#include "reader/screen/place_line.h"

#include "reader/screen/interface_language.h"

#include <QPainter>

namespace lumara {

namespace {

// Left free on both sides; measuring and painting must use the same value. A width of 200 leaves
// 184 for text.
constexpr int kMargin = 8;
const QString kSeparator = QStringLiteral(" · ");

} // namespace

QString divisionText(const Division &division, DivisionKind kind)
{
    const QString text =
        kind == DivisionKind::quarter ? PlaceLine::tr("الحزب %1، الربع %2") : PlaceLine::tr("الحزب %1، الثمن %2");
    return text.arg(interfaceNumber(division.hizb), interfaceNumber(division.division));
}

// The order matters to shownText(): chapters come first when there are any, and the page is last.
// The page is added in every case, so the list is never empty.
QStringList placePieces(const PagePlace &place, bool brief)
{
    QStringList pieces;
    if (!place.chapters.isEmpty())
        pieces << place.chapters.join(QStringLiteral("، "));
    // A hizb of 0 leaves out the part and the division together.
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
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PlaceLine::showPlace(const PagePlace &place)
{
    _place = place;
    const QString text = placePieces(place, false).join(kSeparator);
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
    const auto fits = [&](const QString &text) {
        return metrics.horizontalAdvance(text) <= room;
    };
    const QString full = placePieces(_place, false).join(kSeparator);
    if (fits(full))
        return full;
    const QStringList brief = placePieces(_place, true);
    // With the page as the only piece there is nothing to split over two lines, so it is returned
    // even if too wide.
    if (fits(brief.join(kSeparator)) || brief.size() < 2)
        return brief.join(kSeparator);
    // Two lines: the chapters (shortened while a few letters still show) over the rest; else
    // the part and hizb over the page number; else the hizb over it.
    const QString page = brief.last();
    // Drops the chapters, leaving part, hizb and page, or the page alone.
    const QStringList numbers = _place.chapters.isEmpty() ? brief : brief.mid(1);
    // Only the chapters may be shortened; the numbers must fit whole. With an average letter 7
    // wide, less than 28 of room skips this form.
    if (!_place.chapters.isEmpty() && fits(numbers.join(kSeparator)) && room >= 4 * metrics.averageCharWidth())
        return metrics.elidedText(brief.first(), Qt::ElideRight, room) + u'\n' + numbers.join(kSeparator);
    const QStringList divisions = numbers.mid(0, numbers.size() - 1);
    // Drops pieces from the front: first part and hizb are tried together, then the hizb alone. If
    // neither fits, or the page itself does not, the page alone is returned.
    for (qsizetype from = 0; from < divisions.size(); ++from) {
        const QString upper = divisions.mid(from).join(kSeparator);
        if (fits(upper) && fits(page))
            return upper + u'\n' + page;
    }
    return page;
}

QSize PlaceLine::sizeHint() const
{
    // The height of 0 asks for none, leaving it to the surrounding layout.
    return {QFontMetrics(font()).horizontalAdvance(placePieces(_place, false).join(kSeparator)) + 2 * kMargin, 0};
}

QSize PlaceLine::minimumSizeHint() const
{
    // Room for the longest page number at least.
    return {QFontMetrics(font()).horizontalAdvance(PlaceLine::tr("ص %1").arg(interfaceNumber(604))) + 2 * kMargin, 0};
}

void PlaceLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(_color);
    painter.setFont(font());
    // The line break from shownText() is honoured here, and TextDontClip lets text larger than the
    // rectangle run past it instead of being cut.
    painter.drawText(rect().adjusted(kMargin, 0, -kMargin, 0),
                     Qt::AlignVCenter | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextDontClip,
                     shownText());
}

} // namespace lumara
