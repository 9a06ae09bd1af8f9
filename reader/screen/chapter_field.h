#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;

namespace lumara {

// A chapter chosen by typing, as in the chapter menu: the line narrows the list of chapters
// below it to those its text matches (MenuFilter: letters anywhere in the name, digits at the
// start of the number); Up and Down move in the list, a click or Enter chooses. The list
// shows while the line has the focus.
class ChapterField : public QWidget {
    Q_OBJECT

signals:
    void chapterChosen(int chapter);

public:
    explicit ChapterField(QWidget *parent = nullptr);

    // The chapter chosen, 1..114.
    int chapter() const { return _chapter; }
    void setChapter(int chapter);
    QLineEdit *line() const { return _line; }
    QListWidget *list() const { return _list; }
    // The chapters the list shows now, by number.
    QList<int> shownChapters() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filter(const QString &typed);
    void choose(int chapter);

    QLineEdit *_line;
    QListWidget *_list;
    int _chapter = 1;
};

// "NUMBER NAME" of a chapter (1..114), the number in Arabic-Indic digits.
QString chapterLabel(int chapter);

} // namespace lumara
