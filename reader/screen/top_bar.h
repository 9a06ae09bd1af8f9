#pragma once

#include "reader/screen/bar.h"
#include "reader/state/setting.h"

namespace lumara {

class BarButton;
class PlaceLine;
class PopupMenu;

// The top bar: at its trailing end (the left in a right-to-left layout) the five navigation
// actions, right to left: night mode, reading menu, go-to-page, chapter menu, part menu; at
// its leading end the view-fit button, which offers the fit not in use. It only reports what
// was pressed or chosen. Between them the line that says where the reader is.
class TopBar : public Bar {
    Q_OBJECT
public:
    explicit TopBar(QWidget *parent = nullptr);

    BarButton *nightModeButton() const { return _nightMode; }
    BarButton *readingButton() const { return _reading; }
    BarButton *goToPageButton() const { return _goToPage; }
    BarButton *chapterButton() const { return _chapter; }
    BarButton *partButton() const { return _part; }
    BarButton *viewFitButton() const { return _viewFit; }
    PlaceLine *placeLine() const { return _placeLine; }
    // Shows which fit is in use: the button then offers the other one.
    void showViewFit(ViewFit fit);
    PopupMenu *readingMenu() const { return _readingMenu; }
    PopupMenu *chapterMenu() const { return _chapterMenu; }
    PopupMenu *partMenu() const { return _partMenu; }

signals:
    void nightModePressed();
    void readingChosen(const QString &label);
    void goToPagePressed();
    void chapterChosen(const QString &name);
    void partChosen(const QString &name);
    void viewFitPressed();

private:
    BarButton *_nightMode;
    BarButton *_reading;
    BarButton *_goToPage;
    BarButton *_chapter;
    BarButton *_part;
    BarButton *_viewFit;
    PlaceLine *_placeLine;
    PopupMenu *_readingMenu;
    PopupMenu *_chapterMenu;
    PopupMenu *_partMenu;
};

} // namespace lumara
