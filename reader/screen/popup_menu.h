#pragma once

#include "reader/screen/menu_filter.h"

#include <QHash>
#include <QList>
#include <QMenu>
#include <QSet>

class QLabel;

namespace lumara {

// One entry of a pop-up menu: the name it shows and reports when chosen, and optionally a
// number shown before the name and a detail shown at the far end (a chapter's number and
// starting page).
struct MenuEntry {
    QString name;
    int number = 0; // 0: none
    QString detail;
};

// A pop-up menu of entries in the given order, right to left, one entry per row, each 48
// logical pixels high; a menu taller than the screen scrolls. The menu is as wide as its widest
// entry (within the screen), so no name is cut short. Entries can be marked (the current
// reading, reciter, chapter or part) with a check mark. Choosing an entry emits chosen(name).
//
// A filterable menu shows a line at its top: typing letters or digits there narrows the
// entries to those that match (see MenuFilter), Backspace widens them again, Enter chooses the
// highlighted entry (the first match after typing), Escape closes the menu. While open the menu
// keeps its width and shrinks to the matches (on the side of the button it opened from); the
// filter is cleared when it closes. A menu opens scrolled to its first marked entry, which is
// highlighted.
class PopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit PopupMenu(const QList<MenuEntry> &entries, QWidget *parent = nullptr);
    explicit PopupMenu(const QStringList &names, QWidget *parent = nullptr);

    static constexpr int kEntryHeight = 48;

    // Turns type-to-filter on; `hint` is shown in the filter line while nothing is typed.
    void setFilterable(const QString &hint);
    bool isFilterable() const { return _filterLine != nullptr; }
    void setFilterText(const QString &typed);
    // The names of the entries the filter lets through, in order.
    QStringList shownNames() const;

    void setMarked(const QStringList &names);
    QStringList markedNames() const;
    // Replaces the details shown at the far end of the named entries (others keep theirs).
    void setDetails(const QHash<QString, QString> &details);

    const QList<MenuEntry> &entries() const { return _entries; }
    const MenuEntry *entryNamed(const QString &name) const;
    // The width the entry needs to be shown whole, in pixels.
    int neededWidth(const QString &name) const;

signals:
    void chosen(const QString &name);

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
    void actionEvent(QActionEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void applyFilter();
    void showFilterLine();
    // Sizes the open menu, which stood at `open`, to the entries the filter shows.
    void fitToShownEntries(const QRect &open);
    QAction *firstShownAction() const;

    QList<MenuEntry> _entries;
    QHash<QString, qsizetype> _rowOfName;
    QSet<QString> _marked;
    QLabel *_filterLine = nullptr;
    QString _hint;
    QString _typed;
    // The height the menu opened with, all its entries shown.
    int _openHeight = 0;
    // Set while the filter shows and hides entries: the menu lays itself out once at the end.
    bool _filtering = false;
};

} // namespace lumara
