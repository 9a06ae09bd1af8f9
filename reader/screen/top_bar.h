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

    BarButton *nightModeButton() const { return nightMode_; }
    BarButton *readingButton() const { return reading_; }
    BarButton *goToPageButton() const { return goToPage_; }
    BarButton *chapterButton() const { return chapter_; }
    BarButton *partButton() const { return part_; }
    PopupMenu *readingMenu() const { return readingMenu_; }
    PopupMenu *chapterMenu() const { return chapterMenu_; }
    PopupMenu *partMenu() const { return partMenu_; }

signals:
    void nightModePressed();
    void readingChosen(const QString &label);
    void goToPagePressed();
    void chapterChosen(const QString &name);
    void partChosen(const QString &name);

private:
    BarButton *nightMode_;
    BarButton *reading_;
    BarButton *goToPage_;
    BarButton *chapter_;
    BarButton *part_;
    PopupMenu *readingMenu_;
    PopupMenu *chapterMenu_;
    PopupMenu *partMenu_;
};

} // namespace lumara
