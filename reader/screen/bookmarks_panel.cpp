/*
 * Lists the bookmarks in a side panel and reports what the user asks for as signals; it changes no
 * bookmark itself. setBookmarks stores the lists and fill rebuilds the rows, as it also does when
 * the order changes. Each row carries only its bookmark's id, which chosen looks up again in the
 * stored lists, so opening, renaming and deleting act on the data last set. Keys reach the panel
 * through an event filter on the list.
 */
#include "reader/screen/bookmarks_panel.h"

#include "reader/screen/interface_language.h"
#include "reader/screen/menu_filter.h"
#include "reader/state/mushaf_tables.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include <QCoreApplication>

namespace lumara {

namespace {

QString readingLabel(const QString &id)
{
    // An id the table does not have is shown as it stands.
    for (const ReadingRow &row : readingTable())
        if (row.id == id)
            return row.label.toString();
    return id;
}

// Whether the bookmark marks a verse (else a page).
bool marksAVerse(const Bookmark &bookmark)
{
    // The chapter is checked against the table because bookmarkPlaceText then indexes it with
    // chapter - 1.
    return bookmark.verse > 0 && bookmark.chapter >= 1 && bookmark.chapter <= int(chapterTable().size());
}

QString rowText(const Bookmark &bookmark)
{
    const QString name = bookmark.kind == BookmarkKind::readingPlace
        ? QCoreApplication::translate("lumara::BookmarksPanel", "موضع القراءة")
        : bookmark.name.isEmpty() ? bookmarkPlaceText(bookmark)
                                  : bookmark.name;
    // The date as the interface writes dates (the interface's locale is the default one).
    const QString date = QLocale().toString(bookmark.created.date(), QLocale::ShortFormat);
    // A page's bookmark has no verse: its place is the page, named once.
    if (!marksAVerse(bookmark))
        return QCoreApplication::translate("lumara::BookmarksPanel", "%1\nص %2 · %3 · %4")
            .arg(name, interfaceNumber(bookmark.page), readingLabel(bookmark.reading), date);
    // The texts are filled in by a single call, so a "%2" typed into a bookmark's name stays as it
    // is.
    return QCoreApplication::translate("lumara::BookmarksPanel", "%1\n%2 · ص %3 · %4 · %5")
        .arg(name, bookmarkPlaceText(bookmark), interfaceNumber(bookmark.page), readingLabel(bookmark.reading), date);
}

} // namespace

QString bookmarkPlaceText(const Bookmark &bookmark)
{
    if (marksAVerse(bookmark))
        return QStringLiteral("%1 %2").arg(chapterTable()[std::size_t(bookmark.chapter - 1)].name.toString(),
                                           interfaceNumber(bookmark.verse));
    return QCoreApplication::translate("lumara::BookmarksPanel", "ص %1").arg(interfaceNumber(bookmark.page));
}

BookmarksPanel::BookmarksPanel(QWidget *parent)
    : QWidget(parent), _order(new QComboBox(this)), _list(new QListWidget(this))
{
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    auto *title = new QLabel(tr("العلامات"), this);
    layout->addWidget(title);
    layout->addWidget(_order);
    layout->addWidget(_list, 1);
    auto *hint = new QLabel(tr("Enter فتح · F2 إعادة تسمية · Delete حذف · Esc إغلاق"), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    // The positions matter: fill takes index 0 as book order and anything else as by date. The
    // items are added before the signal is connected, so adding them does not run fill.
    _order->addItems({tr("بترتيب المصحف"), tr("بالتاريخ")});
    _order->setFocusPolicy(Qt::NoFocus);
    connect(_order, &QComboBox::currentIndexChanged, this, &BookmarksPanel::fill);
    // Lets eventFilter see the list's keys before the list handles them.
    _list->installEventFilter(this);
    connect(_list, &QListWidget::itemActivated, this, [this] {
        if (const std::optional<Bookmark> bookmark = chosen())
            emit bookmarkOpened(*bookmark);
    });
    setNightMode(false);
}

void BookmarksPanel::setBookmarks(QList<Bookmark> bookmarks, std::optional<Bookmark> readingPlace)
{
    _bookmarks = std::move(bookmarks);
    _readingPlace = std::move(readingPlace);
    fill();
}

void BookmarksPanel::fill()
{
    // Read before the rows are cleared, while there is still a current item. After setBookmarks
    // the id is looked up in the new lists, so a bookmark just removed gives nothing and the
    // selection falls to the first row.
    const std::optional<Bookmark> was = chosen();
    // A copy is sorted, so the stored list keeps the order it was given in.
    QList<Bookmark> shown = _bookmarks;
    if (_order->currentIndex() == 0) {
        // Page first, then chapter and verse: on one page, chapter 2 verse 30 comes before chapter
        // 3 verse 1. Being stable, the sort leaves equal places in their given order.
        std::stable_sort(shown.begin(), shown.end(), [](const Bookmark &a, const Bookmark &b) {
            return std::tie(a.page, a.chapter, a.verse) < std::tie(b.page, b.chapter, b.verse);
        });
    } else {
        std::stable_sort(shown.begin(), shown.end(),
                         [](const Bookmark &a, const Bookmark &b) { return a.created > b.created; });
    }
    // Put in after sorting, so the reading place heads the list in either order.
    if (_readingPlace)
        shown.prepend(*_readingPlace);
    _list->clear();
    for (const Bookmark &bookmark : std::as_const(shown)) {
        auto *item = new QListWidgetItem(rowText(bookmark), _list);
        item->setData(Qt::UserRole, QVariant::fromValue(bookmark.id));
        if (was && was->id == bookmark.id)
            _list->setCurrentItem(item);
    }
    // Keeps a row current whenever there is one, so that the keys have a bookmark to act on.
    if (_list->currentRow() < 0 && _list->count() > 0)
        _list->setCurrentRow(0);
}

std::optional<Bookmark> BookmarksPanel::chosen() const
{
    const QListWidgetItem *item = _list->currentItem();
    if (!item)
        return std::nullopt;
    const qint64 id = item->data(Qt::UserRole).toLongLong();
    if (_readingPlace && _readingPlace->id == id)
        return _readingPlace;
    for (const Bookmark &bookmark : _bookmarks)
        if (bookmark.id == id)
            return bookmark;
    return std::nullopt;
}

void BookmarksPanel::setNightMode(bool night)
{
    _night = night;
    const QString text = night ? QStringLiteral("#e8e0c8") : QStringLiteral("#1d1d1d");
    // The single argument fills all three uses of %1. The panel's own background is not set here:
    // paintEvent picks it from _night, hence the update below.
    setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 11pt; } "
                                 "QListWidget { background: transparent; color: %1; border: none; font-size: 12pt; } "
                                 "QListWidget::item { border-bottom: 1px solid rgba(128,128,128,60); padding: 6px; } "
                                 "QListWidget::item:selected { background: rgba(200,160,40,70); color: %1; }")
                      .arg(text));
    update();
}

bool BookmarksPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const std::optional<Bookmark> bookmark = chosen();
        switch (key->key()) {
            case Qt::Key_F2:
                // The reading place cannot be renamed, though it can be asked to be removed below.
                // F2 is consumed either way.
                if (bookmark && bookmark->kind == BookmarkKind::bookmark)
                    emit renameAsked(*bookmark);
                return true;
            case Qt::Key_Delete:
                if (bookmark)
                    emit removeAsked(*bookmark);
                return true;
            case Qt::Key_Escape:
                hide();
                emit closed();
                return true;
            default:
                // Other keys, Enter among them, go on to the list, which reports an activated row
                // through itemActivated.
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BookmarksPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), _night ? QColor(0x141414) : QColor(0xf4efe2));
    // A one pixel line along the left edge; painter coordinates are not mirrored by the
    // right-to-left layout.
    painter.fillRect(QRect(0, 0, 1, height()), QColor(128, 128, 128, 90));
}

} // namespace lumara
