#pragma once

#include "reader/screen/bar.h"

namespace lumara {

class BarButton;
class PopupMenu;

// The top bar: at its trailing end (the left in a right-to-left layout) the five navigation
// actions, right to left: night mode, reading menu, go-to-page, chapter menu, part menu. It
// only reports what was pressed or chosen.
class TopBar : public Bar {
    Q_OBJECT
public:
    explicit TopBar(QWidget *parent = nullptr);

    BarButton *nightModeButton() const { return _nightMode; }
    BarButton *readingButton() const { return _reading; }
    BarButton *goToPageButton() const { return _goToPage; }
    BarButton *chapterButton() const { return _chapter; }
    BarButton *partButton() const { return _part; }
    PopupMenu *readingMenu() const { return _readingMenu; }
    PopupMenu *chapterMenu() const { return _chapterMenu; }
    PopupMenu *partMenu() const { return _partMenu; }

signals:
    void nightModePressed();
    void readingChosen(const QString &label);
    void goToPagePressed();
    void chapterChosen(const QString &name);
    void partChosen(const QString &name);

private:
    BarButton *_nightMode;
    BarButton *_reading;
    BarButton *_goToPage;
    BarButton *_chapter;
    BarButton *_part;
    PopupMenu *_readingMenu;
    PopupMenu *_chapterMenu;
    PopupMenu *_partMenu;
};

} // namespace lumara
