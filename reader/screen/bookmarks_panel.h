#pragma once

#include "reader/library/library_database.h"

#include <QWidget>

class QComboBox;
class QListWidget;

namespace lumara {

// The bookmarks panel beside the page: each bookmark's name, chapter:verse (or page), page,
// reading and date, in book order or by date. Enter or a double click opens one, F2 renames
// it, Delete removes it, Esc closes the panel.
class BookmarksPanel : public QWidget {
    Q_OBJECT

signals:
    void bookmarkOpened(const Bookmark &bookmark);
    void renameAsked(const Bookmark &bookmark);
    void removeAsked(const Bookmark &bookmark);
    void closed();

public:
    explicit BookmarksPanel(QWidget *parent = nullptr);

    // Shows these bookmarks (the reading place first, when there is one).
    void setBookmarks(QList<Bookmark> bookmarks, std::optional<Bookmark> readingPlace);
    void setNightMode(bool night);
    QListWidget *list() const { return _list; }
    // The bookmark of the chosen row, if any.
    std::optional<Bookmark> chosen() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fill();

    QComboBox *_order;
    QListWidget *_list;
    QList<Bookmark> _bookmarks;
    std::optional<Bookmark> _readingPlace;
    bool _night = false;
};

// How a bookmark's place reads: "البقرة ٢٥٥" for a verse, "ص ٣٠١" for a page.
QString bookmarkPlaceText(const Bookmark &bookmark);

} // namespace lumara
