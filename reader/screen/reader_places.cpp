/*
 * Joins the search panel, bookmarks panel, jump history and library to the page view, and moves
 * the reader through the hooks it is given. A point on the page or a search result becomes a row
 * of the verse index, which leads to a tooltip, a menu or a mark. Page indexes count from 0 in the
 * setting and the pager, while bookmarks, history and the verse index count pages from 1, hence
 * the conversions throughout. The library, the history and the division tables are made on first
 * need.
 */
#include "reader/screen/reader_places.h"

#include "reader/pages/page_item.h"
#include "reader/pages/quran_page_view.h"
#include "reader/pages/highlight_overlay.h"
#include "reader/screen/bookmarks_panel.h"
#include "reader/screen/menu_filter.h"
#include "reader/screen/menu_marks.h"
#include "reader/screen/screen_log.h"
#include "reader/screen/interface_language.h"
#include "reader/screen/search_panel.h"
#include "reader/screen/verse_menu.h"
#include "reader/screen/word_highlight.h"
#include "reader/platform/reader_error.h"
#include "reader/state/mushaf_tables.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace lumara {

// Members are initialised in the order the class declares them, so _assetsFolder copies the path
// before _search takes it by move. The setting, state and pager are kept by reference and must
// outlive this object, which is a child of the screen.
ReaderPlaces::ReaderPlaces(QWidget *screen, Setting &setting, ReaderState &state, QuranPageView &pager,
                           QString assetsFolder, Hooks hooks)
    : QObject(screen), _screen(screen), _setting(setting), _state(state), _pager(pager), _hooks(std::move(hooks)),
      _assetsFolder(assetsFolder), _search(new SearchPanel(std::move(assetsFolder), screen)),
      _bookmarks(new BookmarksPanel(screen))
{
    _search->hide();
    _bookmarks->hide();
    connect(_search, &SearchPanel::resultOpened, this, &ReaderPlaces::showResult);
    connect(_search, &SearchPanel::closed, this, [this] { closePanel(); });
    connect(_bookmarks, &BookmarksPanel::closed, this, [this] { closePanel(); });
    connect(_bookmarks, &BookmarksPanel::bookmarkOpened, this, &ReaderPlaces::openBookmark);
    connect(_bookmarks, &BookmarksPanel::removeAsked, this, [this](const Bookmark &bookmark) {
        library().removeBookmark(bookmark.id);
        refreshBookmarks();
    });
    connect(_bookmarks, &BookmarksPanel::renameAsked, this, [this](const Bookmark &bookmark) {
        bool ok = false;
        const QString name =
            QInputDialog::getText(_screen, tr("اسم العلامة"), tr("الاسم:"), QLineEdit::Normal, bookmark.name, &ok);
        if (ok)
            library().renameBookmark(bookmark.id, name.trimmed());
        refreshBookmarks();
    });
    // A page turned by hand takes the marks of another page away.
    connect(&_pager, &QuranPageView::pageChanged, this, [this](int pageIndex) {
        if (_highlight && _highlight->pageIndex() != pageIndex)
            _highlight->fade();
        updateWindowTitle();
    });
    _pager.installEventFilter(this);
    _screen->installEventFilter(this);
    setNightMode(_setting.nightMode);
}

bool ReaderPlaces::eventFilter(QObject *watched, QEvent *event)
{
    // The screen is put in its window after it is made.
    if (watched == _screen && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
        updateWindowTitle();
    // Resting the pointer on a verse for a moment names it.
    if (watched == &_pager && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        showVerseToolTip(help->pos(), help->globalPos());
        return true;
    }
    if (watched == &_pager && event->type() == QEvent::ContextMenu) {
        openVerseMenuAt(static_cast<QContextMenuEvent *>(event)->pos());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Sets the index to the shown reading, finds the page under the point and turns the point into the
// units of the word boxes. The first visible page that holds the point decides the answer, even
// when that is -1; without an index or such a page the answer is -1 too.
int ReaderPlaces::verseRowAt(QPoint pagerPosition)
{
    _search->setReading(_setting.reading);
    const VerseSearch *search = _search->searchNow();
    if (!search)
        return -1;
    const int current = _pager.currentPage();
    for (const int pageIndex : {current, current - 1, current + 1}) {
        PageItem *item = _pager.pageItem(pageIndex);
        if (!item || !item->isVisible())
            continue;
        const QWidget *layer = item->overlay();
        const QPoint local = layer->mapFrom(&_pager, pagerPosition);
        if (!layer->rect().contains(local) || layer->width() <= 0)
            continue;
        // The boxes are measured on an image kReferenceWidth wide: on a layer half that width, the
        // point 100, 60 becomes 200, 120.
        const QPointF point = QPointF(local) * (WordHighlight::kReferenceWidth / layer->width());
        // The word under the point, else the nearest on its line.
        int row = -1;
        // Words more than 40 reference units to the side do not count. For a box from 100 to 140,
        // x = 150 is 10 away and x = 120 is 0 away; on a tie the later word wins.
        double nearest = 40;
        for (const PageWordBox &word : search->index().wordsOnPage(pageIndex + 1)) {
            if (point.y() < word.box.top() || point.y() > word.box.bottom())
                continue;
            const double distance = std::max(0.0, std::max(word.box.left() - point.x(), point.x() - word.box.right()));
            if (distance <= nearest) {
                nearest = distance;
                row = word.row;
            }
        }
        return row;
    }
    return -1;
}

void ReaderPlaces::openVerseMenuAt(QPoint pagerPosition)
{
    const int row = verseRowAt(pagerPosition);
    if (row >= 0)
        showVerseMenu(row, _pager.mapToGlobal(pagerPosition));
}

void ReaderPlaces::showVerseToolTip(QPoint pagerPosition, QPoint globalPosition)
{
    const int row = verseRowAt(pagerPosition);
    if (row < 0) {
        QToolTip::hideText();
        return;
    }
    const IndexedVerse &verse = _search->search()->index().verses()[std::size_t(row)];
    QToolTip::showText(
        globalPosition,
        tr("سورة %1، الآية %2")
            .arg(chapterTable()[std::size_t(verse.chapter - 1)].name.toString(), interfaceNumber(verse.verse)),
        &_pager);
}

void ReaderPlaces::openVerseMenu()
{
    _search->setReading(_setting.reading);
    const VerseSearch *search = _search->searchNow();
    if (!search)
        return;
    const SearchIndex &index = search->index();
    const int page = int(_setting.page) + 1;
    int row = -1;
    const int entry = _state.locationIndex;
    // _resultRow outlasts its mark, so it counts just while the mark exists. Next comes the verse
    // at the state's location, if that entry is in range and its verse is above 0, and last the
    // first word listed for the page.
    if (_highlight && _resultRow >= 0)
        row = _resultRow;
    else if (entry >= 0 && entry < _state.entryCount() && _state.verses[entry] > 0)
        row = index.rowOf(_state.chapters[entry], _state.verses[entry]);
    if (row < 0) {
        const std::vector<PageWordBox> words = index.wordsOnPage(page);
        if (words.empty())
            return;
        row = words.front().row;
    }
    const QRect box = index.verses()[std::size_t(row)].boxes.front().box;
    PageItem *item = _pager.pageItem(int(_setting.page));
    // The menu opens at the lower left corner of the verse's first word, scaled from reference
    // units to the page's width, or at the pager's centre when the page has no item.
    const QPoint global = item
        ? item->overlay()->mapToGlobal(
            (QPointF(box.bottomLeft()) * (item->overlay()->width() / WordHighlight::kReferenceWidth)).toPoint())
        : _pager.mapToGlobal(_pager.rect().center());
    showVerseMenu(row, global);
}

void ReaderPlaces::showVerseMenu(int row, QPoint globalPosition)
{
    const VerseSearch *search = _search->search();
    if (!search)
        return;
    // This is a copy, which the handlers below capture by value: popup returns at once, so they
    // must not depend on the index staying loaded until an action is chosen.
    const IndexedVerse verse = search->index().verses()[std::size_t(row)];
    auto *menu = new VerseMenu(verse, _setting.isHafs(), _screen);
    _verseMenu = menu;
    // The verse the menu speaks of is marked on its pages in view while the menu is open.
    QList<QPointer<WordHighlight>> marks;
    // A verse that runs from page 10 to page 11 has its boxes under keys 9 and 10, and gets one
    // mark on each of these pages that has an item.
    QMap<int, QList<QRect>> boxesByPage;
    for (const WordBox &word : verse.boxes)
        boxesByPage[word.page - 1] << word.box;
    for (auto page = boxesByPage.cbegin(); page != boxesByPage.cend(); ++page) {
        if (PageItem *item = _pager.pageItem(page.key()))
            marks << new WordHighlight(item->overlay(), page.key(), page.value(), _setting.nightMode);
    }
    connect(menu, &QMenu::aboutToHide, this, [marks] {
        for (const QPointer<WordHighlight> &mark : marks) {
            if (mark)
                mark->fade();
        }
    });
    connect(menu, &VerseMenu::factsAsked, this, [this, verse] {
        const DivisionTable &table = divisions(_setting.reading);
        _hooks.showMessage(verseFacts(verse, table.ofVerse(verse.chapter, verse.verse), table.kind()), {});
    });
    connect(menu, &VerseMenu::bookmarkAsked, this, [this, verse] {
        Bookmark place;
        place.chapter = verse.chapter;
        place.verse = verse.verse;
        place.page = verse.page;
        place.reading = _setting.reading;
        if (library().addBookmark(place))
            _hooks.showMessage(tr("أُضيفت علامة: %1").arg(bookmarkPlaceText(place)), {});
        else
            sayLibraryFailure();
    });
    connect(menu, &VerseMenu::reciteAsked, this, [this, verse] {
        PageItem *item = _pager.pageItem(verse.page - 1);
        if (!item || !_hooks.reciteFrom)
            return;
        const QRectF box = verse.boxes.front().box;
        _hooks.reciteFrom(box.center() * (item->overlay()->width() / WordHighlight::kReferenceWidth));
    });
    connect(menu, &VerseMenu::rangeStartAsked, this, [this, verse] {
        if (_hooks.markRange)
            _hooks.markRange(verse.chapter, verse.verse, false);
    });
    connect(menu, &VerseMenu::rangeEndAsked, this, [this, verse] {
        if (_hooks.markRange)
            _hooks.markRange(verse.chapter, verse.verse, true);
    });
    menu->popup(globalPosition);
}

// The index counts pages from 1 and the result from 0, so a verse on page 293 gives 292.
std::optional<int> ReaderPlaces::pageOfVerse(int chapter, int verse)
{
    _search->setReading(_setting.reading);
    const VerseSearch *search = _search->searchNow();
    if (!search)
        return std::nullopt;
    const int row = search->index().rowOf(chapter, verse);
    if (row < 0)
        return std::nullopt;
    return search->index().verses()[std::size_t(row)].page - 1;
}

ReaderPlaces::~ReaderPlaces() = default;

// _library is set before the failure is reported, because sayLibraryFailure reads that pointer
// directly. The object stays in place after a reported failure, so later calls do not open the
// database again.
LibraryDatabase &ReaderPlaces::library()
{
    if (!_library) {
        _library = std::make_unique<LibraryDatabase>(LibraryDatabase::defaultPath());
        sayLibraryFailure();
    }
    return *_library;
}

void ReaderPlaces::sayLibraryFailure()
{
    if (const std::optional<LibraryFailure> failure = _library->takeUnsaidFailure()) {
        qCWarning(screenLog, "library: %s", qPrintable(failure->details));
        _hooks.showMessage(failure->sentence, failure->details);
    }
}

// The history is given a pointer to the library, so the library is made first; _history is
// declared after _library and is therefore destroyed before it.
JumpHistory &ReaderPlaces::history()
{
    if (!_history)
        _history = std::make_unique<JumpHistory>(&library());
    return *_history;
}

// The bookmarks are hidden first because both panels share one area. The reading is set before
// opening so that the search works on the shown reading.
void ReaderPlaces::openSearch()
{
    _bookmarks->hide();
    _search->setReading(_setting.reading);
    _search->open();
    emit panelsChanged();
}

void ReaderPlaces::openNextResult(bool forward)
{
    if (_search->isVisible())
        _search->openNext(forward);
}

void ReaderPlaces::toggleBookmarks()
{
    if (_bookmarks->isVisible()) {
        closePanel();
        return;
    }
    _search->hide();
    refreshBookmarks();
    _bookmarks->show();
    _bookmarks->raise();
    _bookmarks->list()->setFocus();
    emit panelsChanged();
}

void ReaderPlaces::refreshBookmarks()
{
    _bookmarks->setBookmarks(library().bookmarks(), library().readingPlace());
}

// Without a usable location entry the chapter and verse keep their defaults, and the place stands
// for the page alone. An entry whose verse is 0 or less counts as no verse.
Bookmark ReaderPlaces::currentPlace() const
{
    Bookmark place;
    place.page = int(_setting.page) + 1;
    place.reading = _setting.reading;
    const int entry = _state.locationIndex;
    if (entry >= 0 && entry < _state.entryCount() && _state.verses[entry] > 0) {
        place.chapter = _state.chapters[entry];
        place.verse = _state.verses[entry];
    }
    return place;
}

void ReaderPlaces::addBookmark()
{
    const Bookmark place = currentPlace();
    if (library().addBookmark(place))
        _hooks.showMessage(tr("أُضيفت علامة: %1").arg(bookmarkPlaceText(place)), {});
    else
        sayLibraryFailure();
    if (_bookmarks->isVisible())
        refreshBookmarks();
}

void ReaderPlaces::setReadingPlace()
{
    const Bookmark place = currentPlace();
    if (library().setReadingPlace(place))
        _hooks.showMessage(tr("موضع القراءة الآن: %1").arg(bookmarkPlaceText(place)), {});
    else
        sayLibraryFailure();
    if (_bookmarks->isVisible())
        refreshBookmarks();
}

HistoryPlace ReaderPlaces::here() const
{
    return {_setting.reading, int(_setting.page) + 1};
}

void ReaderPlaces::recordJump(int fromPageIndex, int toPageIndex)
{
    history().jumped({_setting.reading, fromPageIndex + 1}, {_setting.reading, toPageIndex + 1});
}

// The reading is changed before the jump, as the page number belongs to the place's own reading.
// With nullopt the reader stays where it is.
void ReaderPlaces::go(const std::optional<HistoryPlace> &place)
{
    if (!place)
        return;
    if (place->reading != _setting.reading)
        _hooks.chooseReading(place->reading);
    _hooks.jump(place->page - 1);
}

void ReaderPlaces::goBack()
{
    go(history().back(here()));
}

void ReaderPlaces::goForward()
{
    go(history().forward(here()));
}

void ReaderPlaces::openBookmark(const Bookmark &bookmark)
{
    // Taken before chooseReading, which is there to change the reading that here() reports; taken
    // later, the history could record the wrong place as the one left.
    const HistoryPlace from = here();
    if (bookmark.reading != _setting.reading)
        _hooks.chooseReading(bookmark.reading);
    history().jumped(from, {bookmark.reading, bookmark.page});
    _hooks.jump(bookmark.page - 1);
}

void ReaderPlaces::showResult(const IndexedVerse &verse, const std::vector<int> &words)
{
    // The page of the first matched word (a verse may run over a page break).
    const int firstWord = words.empty() ? 0 : words.front();
    // The words are positions in the verse's boxes. If boxes 0 to 5 stand on page 10 and the rest
    // on page 11, words 7 and 8 lead to page 11, while words 5 and 6 lead to page 10, where word 5
    // alone is marked.
    const int page = verse.boxes.empty() ? verse.page : verse.boxes[std::size_t(firstWord)].page;
    QList<QRect> boxes;
    for (const int w : words) {
        if (verse.boxes[std::size_t(w)].page == page)
            boxes << verse.boxes[std::size_t(w)].box;
    }
    const int from = int(_setting.page);
    // A result on the current page is marked without a jump and adds nothing to the history. The
    // jump comes before the marking, which needs the target page's item.
    if (page - 1 != from) {
        recordJump(from, page - 1);
        _hooks.jump(page - 1);
    }
    markWords(page - 1, boxes);
    if (_search->search())
        _resultRow = _search->search()->index().rowOf(verse.chapter, verse.verse);
}

void ReaderPlaces::markWords(int pageIndex, const QList<QRect> &boxes)
{
    if (_highlight)
        _highlight->fade();
    PageItem *item = _pager.pageItem(pageIndex);
    if (!item || boxes.isEmpty())
        return;
    _highlight = new WordHighlight(item->overlay(), pageIndex, boxes, _setting.nightMode);
}

// The closed signals of both panels and the bookmarks toggle end here. Visibility is read before
// hiding, since it decides the result and whether panelsChanged is sent; the focus returns to the
// screen either way.
bool ReaderPlaces::closePanel()
{
    const bool open = _search->isVisible() || _bookmarks->isVisible();
    _search->hide();
    _bookmarks->hide();
    if (_highlight)
        _highlight->fade();
    _screen->setFocus();
    if (open)
        emit panelsChanged();
    return open;
}

// A screen of 1200 by 800 gives up the panel's width; one of 800 by 1200, or a square one, gives
// up nothing and the panel lies over the page.
int ReaderPlaces::pageRightMargin(QSize screen) const
{
    const bool panelOpen = _search->isVisible() || _bookmarks->isVisible();
    return panelOpen && screen.width() > screen.height() ? SearchPanel::kWidth : 0;
}

// Both panels get the same area along the right edge. With a height of 800, a top of 56 and a
// bottom of 64 it starts at 56 and is 680 high; a screen narrower than kWidth is covered from side
// to side.
void ReaderPlaces::placePanels(QSize screen, int top, int bottom)
{
    const int width = std::min(SearchPanel::kWidth, screen.width());
    const QRect area(screen.width() - width, top, width, screen.height() - top - bottom);
    _search->setGeometry(area);
    _bookmarks->setGeometry(area);
}

void ReaderPlaces::setNightMode(bool night)
{
    _search->setNightMode(night);
    _bookmarks->setNightMode(night);
    // A mark receives the mode when it is made, so one made for the earlier mode is faded.
    if (_highlight)
        _highlight->fade();
}

QString ReaderPlaces::windowTitle() const
{
    const int pageIndex = int(_setting.page);
    return tr("%1 · ص %2 — Lumara")
        .arg(chaptersOnPage(pageIndex).join(QStringLiteral("، ")), interfaceNumber(pageIndex + 1));
}

void ReaderPlaces::updateWindowTitle()
{
    _screen->window()->setWindowTitle(windowTitle());
    emit placeChanged();
}

// A table that cannot be read is stored empty, so the failure is logged once for that reading and
// the file is not tried again. The result refers into the hash, where inserting another reading
// may move it, so use it before asking for another.
const DivisionTable &ReaderPlaces::divisions(const QString &reading) const
{
    auto found = _divisions.find(reading);
    if (found == _divisions.end()) {
        DivisionTable table;
        const QString path = QDir(_assetsFolder).filePath(DivisionTable::assetPath(reading));
        try {
            table = DivisionTable::load(path);
        } catch (const ReaderError &error) {
            qCWarning(screenLog, "%s", qPrintable(error.message()));
        }
        found = _divisions.insert(reading, std::move(table));
    }
    return *found;
}

PagePlace ReaderPlaces::pagePlace() const
{
    const int pageIndex = int(_setting.page);
    const DivisionTable &table = divisions(_setting.reading);
    return {chaptersOnPage(pageIndex), table.ofPage(pageIndex + 1), table.kind(), pageIndex + 1};
}

} // namespace lumara
