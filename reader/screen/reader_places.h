#pragma once

#include "reader/library/jump_history.h"
#include "reader/library/library_database.h"
#include "reader/screen/place_line.h"
#include "reader/search/division_table.h"
#include "reader/screen/word_highlight.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>

class QWidget;

namespace lumara {

class BookmarksPanel;
class QuranPageView;
class ReaderState;
class SearchPanel;
struct IndexedVerse;
struct Setting;

// The reader's ways to find and keep places, beside the page: the search panel and the words
// it marks on the page, the bookmarks panel and the reading place, the history of jumps, and
// the window title that says where the reader is. The library database is opened on first
// use; a failure to open or write it is said once.
class ReaderPlaces : public QObject {
    Q_OBJECT

signals:
    // A panel opened or closed: the screen lays out its page anew.
    void panelsChanged();
    // The current page or reading changed: pagePlace() says where the reader is now.
    void placeChanged();

public:
    struct Hooks {
        std::function<void(int pageIndex)> jump; // moves the pager at once
        std::function<void(const QString &reading)> chooseReading;
        std::function<void(const QString &sentence, const QString &details)> showMessage;
        // Recites from the verse at a position of the current page's image (reading حفص).
        std::function<void(QPointF positionInImage)> reciteFrom;
        // Marks the verse as the start (false) or the end (true) of the range.
        std::function<void(int chapter, int verse, bool end)> markRange;
    };

    ReaderPlaces(QWidget *screen, Setting &setting, ReaderState &state, QuranPageView &pager, QString assetsFolder,
                 Hooks hooks);
    ~ReaderPlaces() override;

    SearchPanel *searchPanel() const { return _search; }
    BookmarksPanel *bookmarksPanel() const { return _bookmarks; }
    // The words marked on the page now, or nullptr.
    WordHighlight *highlight() const { return _highlight; }
    JumpHistory &history();
    LibraryDatabase &library();

    // The page index the verse stands on in the shown reading; nullopt when not known.
    std::optional<int> pageOfVerse(int chapter, int verse);

    void openSearch();
    void openNextResult(bool forward);
    void toggleBookmarks();
    // Bookmarks the highlighted verse, or the page when none is.
    void addBookmark();
    // Makes the current page (or highlighted verse) the reading place.
    void setReadingPlace();
    void goBack();
    void goForward();
    // Records a jump between two page indexes of the current reading.
    void recordJump(int fromPageIndex, int toPageIndex);
    // The menu of the verse marked by the search or the recitation, else of the page's first
    // verse; and of the verse at a point of the pager.
    void openVerseMenu();
    void openVerseMenuAt(QPoint pagerPosition);
    // The menu shown last, while it is open.
    QWidget *verseMenu() const { return _verseMenu; }
    // Closes the open panel (the search's marks fade); false when none was open.
    bool closePanel();

    // Where the open panel stands in a screen of this size between its bars, and how much of
    // the screen's right side it takes from the page (none when it may cover the page: in a
    // window taller than wide).
    void placePanels(QSize screen, int top, int bottom);
    int pageRightMargin(QSize screen) const;
    void setNightMode(bool night);
    // Where the current page stands: its chapters, part, hizb and division, and number.
    PagePlace pagePlace() const;
    // The reading's hizbs and their divisions, read on first use; empty when it cannot be read.
    const DivisionTable &divisions(const QString &reading) const;
    // The window title: the chapter(s) of the page and its number, e.g. "الكهف · ص ٣٠١ — Lumara".
    QString windowTitle() const;
    // Says the place anew: the window title and placeChanged().
    void updateWindowTitle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The row of the verse at a point of the pager (its word, else the nearest on the line), or -1.
    int verseRowAt(QPoint pagerPosition);
    void showVerseToolTip(QPoint pagerPosition, QPoint globalPosition);
    void showVerseMenu(int row, QPoint globalPosition);
    void showResult(const IndexedVerse &verse, const std::vector<int> &words);
    void markWords(int pageIndex, const QList<QRect> &boxes);
    void openBookmark(const Bookmark &bookmark);
    void go(const std::optional<HistoryPlace> &place);
    void refreshBookmarks();
    // Says the library's failure not said yet, on the screen and on stderr.
    void sayLibraryFailure();
    Bookmark currentPlace() const;
    HistoryPlace here() const;

    QWidget *_screen;
    Setting &_setting;
    ReaderState &_state;
    QuranPageView &_pager;
    Hooks _hooks;
    QString _assetsFolder;
    mutable QHash<QString, DivisionTable> _divisions;
    SearchPanel *_search;
    BookmarksPanel *_bookmarks;
    QPointer<WordHighlight> _highlight;
    int _resultRow = -1; // the verse of the result shown last
    QPointer<QWidget> _verseMenu;
    std::unique_ptr<LibraryDatabase> _library;
    std::unique_ptr<JumpHistory> _history;
};

} // namespace lumara
