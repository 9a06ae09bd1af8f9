#pragma once

#include "reader/search/verse_search.h"

#include <QFutureWatcher>
#include <QHash>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;

namespace lumara {

// The search panel beside the page: a field, the count of results and the results, updated
// as the user types. Each result shows the chapter and verse, the page and part, and the verse
// with its matched words emphasised. Up and Down move through the results, Enter opens the
// chosen one, F3 and Shift+F3 open the next and previous, Esc closes the panel.
//
// A reading's index is read on the panel's first search in that reading, off the UI thread.
class SearchPanel : public QWidget {
    Q_OBJECT

signals:
    // A result to show: its verse and matched words, in the reading searched.
    void resultOpened(const IndexedVerse &verse, const std::vector<int> &words);
    void closed();

public:
    static constexpr int kWidth = 380;
    // Results listed at most; the count says how many there are in all.
    static constexpr int kListedResults = 200;

    SearchPanel(QString assetsFolder, QWidget *parent = nullptr);

    // Searches the reading from now on (its index is read when first needed).
    void setReading(const QString &reading);
    void setNightMode(bool night);
    // Shows the panel with the field focused and its text selected.
    void open();
    // Opens the next (forward) or previous result; the first when none is chosen.
    void openNext(bool forward);

    QLineEdit *field() const { return _field; }
    QListWidget *list() const { return _list; }
    QLabel *countLabel() const { return _count; }
    const SearchResults &results() const { return _results; }
    // The reading's search, or nullptr while its index is still being read.
    const VerseSearch *search() const;
    // The reading's search, its index read now when it has not been yet; nullptr when it
    // cannot be read.
    const VerseSearch *searchNow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void runSearch();
    void showResults();
    void openRow(int row);
    void loadIndex();

    QString _assetsFolder;
    QString _reading;
    bool _night = false;
    QLineEdit *_field;
    QLabel *_count;
    QListWidget *_list;
    QHash<QString, std::shared_ptr<const VerseSearch>> _searches;
    QFutureWatcher<std::shared_ptr<const VerseSearch>> _loading;
    QString _loadingReading;
    SearchResults _results;
};

} // namespace lumara
