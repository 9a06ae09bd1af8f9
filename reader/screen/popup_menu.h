#pragma once

#include <QMenu>

namespace lumara {

// A pop-up menu of names in the given order, one entry per name, each 48 logical pixels
// high; a menu taller than the screen scrolls. Choosing an entry emits chosen(name).
class PopupMenu : public QMenu {
    Q_OBJECT
public:
    PopupMenu(const QStringList &names, QWidget *parent = nullptr);

    static constexpr int kEntryHeight = 48;

signals:
    void chosen(const QString &name);
};

} // namespace lumara
