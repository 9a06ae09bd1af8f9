/*
 * Measures and paints the rows of a PopupMenu in columns: check mark, number, name and detail.
 * partsOf lays out one row; sizeFromContents uses it through entryWidth to say how wide a row
 * wants to be, and drawControl uses it again with the width the row really got. Both find the
 * MenuEntry by the item's text, and an item that matches no entry is painted by the base style.
 * The number and detail columns have widths shared between rows, so that the rows line up.
 */
#include "reader/screen/popup_menu_style.h"

#include "reader/screen/popup_menu.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>

namespace lumara {

namespace {

// Widths along a row, from its leading edge: padding, mark, gap, then the number with its gap if
// there is one, the name, a gap and the detail, and padding again.
constexpr int kPadding = 14;
constexpr int kMarkWidth = 18;
constexpr int kAfterMark = 10;
constexpr int kAfterNumber = 12;
constexpr int kBeforeDetail = 28;

QString numberText(const MenuEntry &entry)
{
    return entry.number > 0 ? arabicIndicNumber(entry.number) : QString();
}

void drawCheckMark(QPainter &painter, const QRectF &box, const QColor &color)
{
    // The largest centred square keeps the tick's proportions in a box of any shape. For an 18 by
    // 18 box the side is 18 and the pen is 18 / 8 = 2.25 wide.
    const qreal side = std::min(box.width(), box.height());
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    QPainterPath tick;
    tick.moveTo(square.left() + side * 0.1, square.top() + side * 0.55);
    tick.lineTo(square.left() + side * 0.4, square.top() + side * 0.82);
    tick.lineTo(square.left() + side * 0.92, square.top() + side * 0.2);
    painter.setPen(QPen(color, std::max(2.0, side / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}

} // namespace

PopupMenuStyle::PopupMenuStyle(const PopupMenu &menu) : _menu(menu)
{
}

PopupMenuStyle::Columns PopupMenuStyle::columns(const QFont &font) const
{
    // Measuring goes through the whole list of entries and is asked for again with each row, so
    // the result is kept until a different font comes in.
    if (font.key() == _columnsFont)
        return _columns;
    const QFontMetrics metrics(font);
    Columns widest;
    for (const MenuEntry &entry : _menu.entries()) {
        widest.number = std::max(widest.number, metrics.horizontalAdvance(numberText(entry)));
        widest.detail = std::max(widest.detail, metrics.horizontalAdvance(entry.detail));
    }
    _columnsFont = font.key();
    _columns = widest;
    return widest;
}

// Lays the row out from left to right, starting at 0; drawControl mirrors it where needed. A width
// of 0 asks for the natural layout, a positive one for a fit. With a number column of 20 and a
// detail column of 50, the name starts at 14 + 18 + 10 + 20 + 12 = 74; in a width of 300 it may
// take 300 - 74 - 78 - 14 = 134, and the detail runs from 236 to 286, leaving the padding.
PopupMenuStyle::Parts PopupMenuStyle::partsOf(const MenuEntry &entry, const QFont &font, int width) const
{
    const QFontMetrics metrics(font);
    const Columns widest = columns(font);
    Parts parts;
    int x = kPadding;
    parts.mark = QRect(x, 0, kMarkWidth, PopupMenu::kEntryHeight);
    x += kMarkWidth + kAfterMark;
    // One numbered entry is enough to reserve the column; rows without a number leave it blank so
    // that the names stay aligned.
    if (widest.number > 0) {
        parts.number = QRect(x, 0, widest.number, PopupMenu::kEntryHeight);
        x += widest.number + kAfterNumber;
    }
    const int detailSpace = widest.detail > 0 ? kBeforeDetail + widest.detail : 0;
    const int nameWidth = metrics.horizontalAdvance(entry.name);
    // The name takes what it needs, or what is left when the menu is narrower than that.
    const int nameSpace = width > 0 ? std::max(0, width - x - detailSpace - kPadding) : nameWidth;
    parts.name = QRect(x, 0, std::min(nameWidth, nameSpace), PopupMenu::kEntryHeight);
    // Moves past the whole space, not just the name's own width, which pins the detail to the far
    // end of a wide row.
    x += (width > 0 ? nameSpace : nameWidth);
    if (widest.detail > 0)
        parts.detail = QRect(x + kBeforeDetail, 0, widest.detail, PopupMenu::kEntryHeight);
    return parts;
}

int PopupMenuStyle::entryWidth(const MenuEntry &entry, const QFont &font) const
{
    const Parts parts = partsOf(entry, font, 0);
    const QRect last = parts.detail.isValid() ? parts.detail : parts.name;
    // Adds x and width because QRect::right() is one pixel less. With the columns above and a name
    // of 100, this gives 202 + 50 + 14 = 266.
    return last.x() + last.width() + kPadding;
}

QSize PopupMenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                       const QWidget *widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type != CT_MenuItem)
        return result;
    // The fixed height applies to every menu item; only items with an entry get their width
    // replaced too.
    result.setHeight(PopupMenu::kEntryHeight);
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (const MenuEntry *entry = item ? _menu.entryNamed(item->text) : nullptr)
        result.setWidth(entryWidth(*entry, item->font));
    return result;
}

void PopupMenuStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    // Null for other control elements as well as for items without an entry, so both go to the
    // base style.
    const MenuEntry *entry = element == CE_MenuItem && item ? _menu.entryNamed(item->text) : nullptr;
    if (!entry) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The painter is shared with the caller, so its font, pen, direction and hints are put back at
    // the end.
    painter->save();
    const bool selected = (item->state & State_Selected) && (item->state & State_Enabled);
    if (selected)
        painter->fillRect(item->rect, item->palette.brush(QPalette::Highlight));
    const QColor text = item->palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    QColor soft = text;
    soft.setAlphaF(0.6);

    const QFontMetrics metrics(item->font);
    const Parts parts = partsOf(*entry, item->font, item->rect.width());
    // Moves a part to the row's place and mirrors it for right to left: in a row from 0 to 300,
    // the mark at 14, 18 wide, lands at 268.
    const auto visual = [item](const QRect &part) {
        return visualRect(item->direction, item->rect, part.translated(item->rect.topLeft()));
    };
    // Text sides are mirrored in the same way, so AlignLeft means the leading side.
    const auto align = [item](Qt::Alignment side) {
        return visualAlignment(item->direction, side | Qt::AlignVCenter);
    };
    painter->setLayoutDirection(item->direction);
    painter->setFont(item->font);
    painter->setRenderHint(QPainter::Antialiasing);
    // Taking 15 off the top and bottom of the 48-high cell leaves an 18 by 18 box.
    if (item->checked)
        drawCheckMark(*painter, QRectF(visual(parts.mark)).adjusted(0, 15, 0, -15), text);
    painter->setPen(text);
    if (parts.number.isValid())
        painter->drawText(visual(parts.number), int(align(Qt::AlignLeft)), numberText(*entry));
    // Shortened only when the row leaves the name less room than it needs.
    const QString name = metrics.horizontalAdvance(entry->name) > parts.name.width()
        ? metrics.elidedText(entry->name, Qt::ElideRight, parts.name.width())
        : entry->name;
    painter->drawText(visual(parts.name), int(align(Qt::AlignLeft)), name);
    if (parts.detail.isValid()) {
        painter->setPen(soft);
        painter->drawText(visual(parts.detail), int(align(Qt::AlignRight)), entry->detail);
    }
    painter->restore();
}

int PopupMenuStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                              QStyleHintReturn *returnData) const
{
    // One scrolling column instead of several side by side.
    if (hint == SH_Menu_Scrollable)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace lumara
