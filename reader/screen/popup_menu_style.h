#pragma once

#include <QProxyStyle>

namespace lumara {

class PopupMenu;
struct MenuEntry;

// How the entries of a PopupMenu are measured and drawn: 48 pixels high, laid out from the
// leading edge (the right in a right-to-left menu): a check mark column, the entry's number,
// its name, and its detail at the trailing end in a softer colour. Names are never cut short
// unless the menu is wider than the screen. A menu too tall for the screen scrolls in one
// column.
class PopupMenuStyle : public QProxyStyle {
public:
    explicit PopupMenuStyle(const PopupMenu &menu);

    // The width the entry needs with the menu's columns, in `font`.
    int entryWidth(const MenuEntry &entry, const QFont &font) const;

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;

private:
    // The widest number and the widest detail of the menu's entries.
    struct Columns {
        int number = 0;
        int detail = 0;
    };
    // Where the parts of an entry go, from the leading edge, in a rectangle of `width`.
    struct Parts {
        QRect mark;
        QRect number;
        QRect name;
        QRect detail;
    };

    Columns columns(const QFont &font) const;
    Parts partsOf(const MenuEntry &entry, const QFont &font, int width) const;

    const PopupMenu &_menu;
    // The columns for the font last asked about (a menu's entries never change).
    mutable QString _columnsFont;
    mutable Columns _columns;
};

} // namespace lumara
