/*
 * Narrows a list of chapters as the user types and turns one row into the chosen chapter. Typing
 * runs filter(), which hides the rows that don't match and makes the first match current; a click,
 * or Enter seen by the event filter on the line, then goes through choose(). Rows stand in chapter
 * order, so row n holds chapter n + 1, and filter() and the arrow keys rely on that.
 */
#include "reader/screen/chapter_field.h"

#include "reader/screen/menu_filter.h"
#include "reader/state/mushaf_tables.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace lumara {

namespace {
constexpr int kListHeight = 160;
} // namespace

QString chapterLabel(int chapter)
{
    // Chapters count from 1 and the table from 0, so chapter 2 reads entry 1; a number outside the
    // table gives an empty text.
    const auto chapters = chapterTable();
    if (chapter < 1 || std::size_t(chapter) > chapters.size())
        return {};
    return QStringLiteral("%1 %2").arg(arabicIndicNumber(chapter), chapters[std::size_t(chapter - 1)].name.toString());
}

ChapterField::ChapterField(QWidget *parent) : QWidget(parent), _line(new QLineEdit(this)), _list(new QListWidget(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(_line);
    column->addWidget(_list);
    _list->setFixedHeight(kListHeight);
    _list->hide();
    _line->setPlaceholderText(tr("اكتب اسم السورة أو رقمها"));
    _line->installEventFilter(this);
    for (int chapter = 1; chapter <= int(chapterTable().size()); ++chapter) {
        auto *row = new QListWidgetItem(chapterLabel(chapter), _list);
        // Clicks, Enter and shownChapters() read the number from here, so none of them has to
        // parse the label.
        row->setData(Qt::UserRole, chapter);
    }
    // textEdited comes only from the user's typing, not from setText(), so setChapter() does not
    // open the list.
    connect(_line, &QLineEdit::textEdited, this, &ChapterField::filter);
    connect(_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *row) { choose(row->data(Qt::UserRole).toInt()); });
    setChapter(1);
}

void ChapterField::setChapter(int chapter)
{
    _chapter = std::clamp(chapter, 1, int(chapterTable().size()));
    _line->setText(chapterLabel(_chapter));
}

QList<int> ChapterField::shownChapters() const
{
    QList<int> shown;
    for (int row = 0; row < _list->count(); ++row) {
        if (!_list->item(row)->isHidden())
            shown << _list->item(row)->data(Qt::UserRole).toInt();
    }
    return shown;
}

void ChapterField::filter(const QString &typed)
{
    const MenuFilter filter(typed);
    QListWidgetItem *first = nullptr;
    const auto chapters = chapterTable();
    for (int row = 0; row < _list->count(); ++row) {
        QListWidgetItem *item = _list->item(row);
        const bool shown = filter.matches(chapters[std::size_t(row)].name.toString(), row + 1);
        item->setHidden(!shown);
        if (shown && !first)
            first = item;
    }
    // With no match this clears the current row, and Enter then chooses nothing.
    _list->setCurrentItem(first);
    _list->show();
}

void ChapterField::choose(int chapter)
{
    setChapter(chapter);
    _list->hide();
    emit chapterChosen(_chapter);
}

bool ChapterField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != _line)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        _line->selectAll();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && _list->isVisible() && _list->currentItem()) {
            choose(_list->currentItem()->data(Qt::UserRole).toInt());
            return true;
        }
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && _list->isVisible()) {
            // Moves count among the shown rows, so hidden ones are skipped: with chapters 2 and 20
            // shown and 2 current, Down goes to 20, at row 19.
            const QList<int> shown = shownChapters();
            const int at = _list->currentItem() ? shown.indexOf(_list->currentItem()->data(Qt::UserRole).toInt()) : -1;
            const int next = std::clamp(at + (key == Qt::Key_Down ? 1 : -1), 0, int(shown.size()) - 1);
            if (!shown.isEmpty())
                _list->setCurrentRow(shown.at(next) - 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lumara
