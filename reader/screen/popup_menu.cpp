#include "reader/screen/popup_menu.h"

#include "reader/screen/interface_language.h"
#include "reader/screen/popup_menu_style.h"

#include <QActionEvent>
#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyleOptionMenuItem>

namespace lumara {

namespace {

QList<MenuEntry> entriesNamed(const QStringList &names)
{
    QList<MenuEntry> entries;
    for (const QString &name : names)
        entries.append({name, 0, {}});
    return entries;
}

// Text a person types into the filter, as opposed to keys that move or choose.
bool isFilterText(const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.isLetterOrNumber() || c.isMark() || c == u' '; });
}

} // namespace

PopupMenu::PopupMenu(const QList<MenuEntry> &entries, QWidget *parent) : QMenu(parent), _entries(entries)
{
    auto *style = new PopupMenuStyle(*this);
    style->setParent(this);
    setStyle(style);
    // A menu is a window of its own and does not take the screen's direction by itself.
    setLayoutDirection(interfaceDirection());
    QFont larger = font();
    larger.setPointSizeF(larger.pointSizeF() * 1.15);
    setFont(larger);
    for (const MenuEntry &entry : std::as_const(_entries)) {
        _rowOfName.insert(entry.name, _rowOfName.size());
        QAction *action = addAction(entry.name);
        connect(action, &QAction::triggered, this, [this, name = entry.name] { emit chosen(name); });
    }
    connect(this, &QMenu::aboutToShow, this, [this] {
        // As wide as the widest entry, also while a filter hides it, and never wider than
        // the screen the menu opens on.
        setMinimumWidth(0);
        if (const QScreen *where = screen())
            setMaximumWidth(where->availableGeometry().width());
        setMinimumWidth(std::min(sizeHint().width(), maximumWidth()));
    });
}

PopupMenu::PopupMenu(const QStringList &names, QWidget *parent) : PopupMenu(entriesNamed(names), parent)
{
}

void PopupMenu::setFilterable(const QString &hint)
{
    _hint = hint;
    if (!_filterLine) {
        _filterLine = new QLabel(this);
        // On the right whatever the text typed: Latin digits alone would align to the left.
        _filterLine->setAlignment(Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute);
        _filterLine->setStyleSheet(QStringLiteral("border-bottom: 1px solid palette(mid);"));
        _filterLine->setIndent(14);
        setContentsMargins(0, kEntryHeight, 0, 0);
    }
    showFilterLine();
}

void PopupMenu::setFilterText(const QString &typed)
{
    if (typed == _typed)
        return;
    _typed = typed;
    applyFilter();
}

void PopupMenu::applyFilter()
{
    const MenuFilter filter(_typed);
    const QList<QAction *> all = actions();
    _filtering = true;
    for (int i = 0; i < all.size() && i < _entries.size(); ++i)
        all[i]->setVisible(filter.matches(_entries[i].name, _entries[i].number));
    // Actions added after the entries (a submenu) show only while nothing is typed.
    for (qsizetype i = _entries.size(); i < all.size(); ++i)
        all[i]->setVisible(_typed.isEmpty());
    _filtering = false;
    if (!all.isEmpty()) {
        const QRect open = geometry();
        QActionEvent changed(QEvent::ActionChanged, all.last());
        QMenu::actionEvent(&changed);
        if (isVisible())
            fitToShownEntries(open);
    }
    setActiveAction(firstShownAction());
    showFilterLine();
}

void PopupMenu::fitToShownEntries(const QRect &open)
{
    // As wide as before, as high as the entries shown need (never higher than when it opened
    // with them all), on the side of the button it opened from: a menu that opened above the
    // button keeps its lower edge there.
    const int height = std::min(sizeHint().height(), _openHeight > 0 ? _openHeight : open.height());
    QRect fitted(open.topLeft(), QSize(open.width(), height));
    const QWidget *opener = parentWidget();
    if (opener && open.bottom() <= opener->mapToGlobal(QPoint(0, 0)).y() + 1)
        fitted.moveBottom(open.bottom());
    setGeometry(fitted);
}

void PopupMenu::showFilterLine()
{
    if (!_filterLine)
        return;
    QPalette palette = _filterLine->palette();
    QColor color = palette.color(QPalette::Text);
    if (_typed.isEmpty()) {
        color.setAlphaF(0.55);
        _filterLine->setText(_hint);
    } else if (!firstShownAction()) {
        _filterLine->setText(tr("%1 — لا نتائج").arg(_typed));
    } else {
        _filterLine->setText(_typed);
    }
    palette.setColor(QPalette::WindowText, color);
    _filterLine->setPalette(palette);
}

QStringList PopupMenu::shownNames() const
{
    QStringList names;
    for (const QAction *action : actions())
        if (action->isVisible())
            names.append(action->text());
    return names;
}

QAction *PopupMenu::firstShownAction() const
{
    for (QAction *action : actions())
        if (action->isVisible())
            return action;
    return nullptr;
}

void PopupMenu::setMarked(const QStringList &names)
{
    const QSet<QString> marked(names.begin(), names.end());
    if (marked == _marked)
        return;
    _marked = marked;
    update();
}

QStringList PopupMenu::markedNames() const
{
    QStringList names;
    for (const MenuEntry &entry : _entries)
        if (_marked.contains(entry.name))
            names.append(entry.name);
    return names;
}

const MenuEntry *PopupMenu::entryNamed(const QString &name) const
{
    const auto row = _rowOfName.constFind(name);
    return row == _rowOfName.constEnd() ? nullptr : &_entries[*row];
}

int PopupMenu::neededWidth(const QString &name) const
{
    const MenuEntry *entry = entryNamed(name);
    if (!entry)
        return 0;
    QStyleOptionMenuItem option;
    for (QAction *action : actions())
        if (action->text() == name)
            initStyleOption(&option, action);
    return static_cast<const PopupMenuStyle *>(style())->entryWidth(*entry, option.font);
}

void PopupMenu::setDetails(const QHash<QString, QString> &details)
{
    for (auto it = details.begin(); it != details.end(); ++it) {
        if (const auto row = _rowOfName.find(it.key()); row != _rowOfName.end())
            _entries[*row].detail = it.value();
    }
    // The menu's width follows its widest detail.
    if (!actions().isEmpty()) {
        QActionEvent changed(QEvent::ActionChanged, actions().last());
        QMenu::actionEvent(&changed);
    }
}

void PopupMenu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    QMenu::initStyleOption(option, action);
    option->checked = _marked.contains(action->text());
}

void PopupMenu::actionEvent(QActionEvent *event)
{
    // Each change would lay the whole menu out again.
    if (_filtering && event->type() == QEvent::ActionChanged)
        return;
    QMenu::actionEvent(event);
}

void PopupMenu::keyPressEvent(QKeyEvent *event)
{
    if (!isFilterable()) {
        QMenu::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Backspace:
            setFilterText(_typed.chopped(std::min<qsizetype>(1, _typed.size())));
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!activeAction() || !activeAction()->isVisible())
                setActiveAction(firstShownAction());
            QMenu::keyPressEvent(event);
            return;
        default:
            break;
    }
    // A space only separates words of a name being typed.
    if (isFilterText(*event) && !(event->key() == Qt::Key_Space && _typed.isEmpty())) {
        setFilterText(_typed + event->text());
        event->accept();
        return;
    }
    QMenu::keyPressEvent(event);
}

void PopupMenu::resizeEvent(QResizeEvent *event)
{
    QMenu::resizeEvent(event);
    if (_filterLine)
        _filterLine->setGeometry(0, 0, width(), kEntryHeight);
}

void PopupMenu::showEvent(QShowEvent *event)
{
    QMenu::showEvent(event);
    _openHeight = height();
    if (_filterLine)
        _filterLine->setGeometry(0, 0, width(), kEntryHeight);
    // A long menu opens scrolled to the current entry, highlighted.
    const QList<QAction *> all = actions();
    for (int i = 0; i < all.size() && i < _entries.size(); ++i) {
        if (_marked.contains(_entries[i].name) && all[i]->isVisible()) {
            setActiveAction(all[i]);
            break;
        }
    }
}

void PopupMenu::hideEvent(QHideEvent *event)
{
    QMenu::hideEvent(event);
    setFilterText({});
}

} // namespace lumara
