#include "reader/screen/popup_menu.h"

#include <QProxyStyle>

namespace lumara {

namespace {

class TallEntryStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuItem)
            result.setHeight(PopupMenu::kEntryHeight);
        return result;
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // One scrolling column instead of several side by side.
        if (hint == SH_Menu_Scrollable)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

PopupMenu::PopupMenu(const QStringList &names, QWidget *parent) : QMenu(parent)
{
    auto *style = new TallEntryStyle;
    style->setParent(this);
    setStyle(style);
    // A menu is a window of its own and does not take the screen's direction by itself.
    setLayoutDirection(Qt::RightToLeft);
    for (const QString &name : names) {
        QAction *action = addAction(name);
        connect(action, &QAction::triggered, this, [this, name] { emit chosen(name); });
    }
}

} // namespace lumara
