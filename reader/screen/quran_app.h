#pragma once

#include "reader/screen/keyboard_shortcuts.h"
#include "reader/screen/reader_environment.h"
#include "reader/state/setting.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class QShortcut;

namespace lumara {

class GoToPageDialog;
class HelpOverlay;
class HideAndTest;
class MessageBanner;
class PlayerBar;
class QuranAppState;
class QuranPageView;
class ReaderPlaces;
class SpeedControl;
class StudyControls;
class TopBar;
class ReaderState;
struct Setting;

// The reader screen: the page pager over the whole screen, the top bar and the bottom player
// bar floating over it, the go-to-page dialog and brief messages. A tap on the page shows or
// hides the bars. It carries out the navigation actions of the top bar and hands the player
// bar's controls to the recitation.
//
// Keyboard: the keys of keyboardShortcuts() (Left / Page Down turn to the next page, as the
// book runs right to left, ...), F1 shows them. The window's smallest size is where both
// bars still fit.
class QuranApp : public QWidget {
    Q_OBJECT
signals:
    // The reading changed (only "hafs" is recited).
    void readingChanged();

public:
    QuranApp(Setting &setting, ReaderState &readerState, const ReaderEnvironment &environment,
             QWidget *parent = nullptr);
    ~QuranApp() override;

    QuranAppState &appState() const { return *_appState; }
    QuranPageView &pager() const;
    TopBar *topBar() const { return _topBar; }
    PlayerBar *playerBar() const { return _playerBar; }
    MessageBanner *messageBanner() const { return _banner; }
    // The open go-to-page dialog, or nullptr.
    GoToPageDialog *goToPageDialog() const { return _dialog; }
    // The shown list of shortcuts, or nullptr.
    HelpOverlay *helpOverlay() const { return _help; }
    // Search, bookmarks, history and the window title.
    ReaderPlaces &places() const { return *_places; }
    // The speed of recitation, and hide and test.
    SpeedControl &speedControl() const { return *_speed; }
    HideAndTest &hideAndTest() const { return *_hiding; }
    StudyControls &study() const { return *_study; }
    // Whether the keys of the command's row in keyboardShortcuts() act on this screen.
    bool bindsCommand(ReaderCommand command) const;

    // The tap handler: shows or hides the bars (the player bar only in "hafs").
    void toggleBars();
    // A tap on the pager: reveals the hidden word under it while words are hidden, else
    // shows or hides the bars.
    void tapped(QPointF pagerPosition);
    void toggleNightMode();
    void chooseReading(const QString &label);
    void chooseChapter(const QString &name);
    void choosePart(const QString &name);
    // Shows the page (an index, 0..603) without animation.
    void goToPageIndex(int pageIndex);
    void openGoToPage();
    // Goes to the page typed in the dialog (1..604; anything else is ignored), closes the
    // dialog and clears its text.
    void goTo();
    // Closes the dialog, keeping its text for the next opening.
    void closeGoToPage();
    // A message for people, with its technical cause behind the banner's details.
    void showMessage(const QString &sentence, const QString &details = {});

    // The player bar's transport actions; each does nothing outside the reading "hafs". While
    // nothing is recited, the verse steps start the recitation (see startBesideStoppedVerse).
    void playPause();
    void stop();
    void previousVerse();
    void nextVerse();
    // The repeat control: each verse heard once more, after seven times once again.
    void stepRepetition();

    // Shows the list of shortcuts, or closes it when shown.
    void toggleHelp();
    void toggleFullScreen();
    // Closes the list of shortcuts when shown, else leaves full screen.
    void closeOverlayOrFullScreen();
    // Closes the window, which ends the program.
    void quit();

    QSize minimumSizeHint() const override;
    // Fits pages as asked (the zoom goes back to the fit), shows it on the top bar and
    // remembers it under "view/fit".
    void setViewFit(ViewFit fit);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void applyColours();
    void layoutChildren();
    void stepVerse(int step);
    std::function<void()> commandAction(ReaderCommand command);
    void bindShortcuts();
    void markCurrentEntries();
    void setShortcutsEnabled(bool enabled);

    Setting &_setting;
    ReaderState &_readerState;
    std::unique_ptr<QuranAppState> _appState;
    TopBar *_topBar;
    PlayerBar *_playerBar;
    MessageBanner *_banner;
    GoToPageDialog *_dialog = nullptr;
    HelpOverlay *_help = nullptr;
    QList<ReaderCommand> _boundCommands;
    QList<QShortcut *> _shortcuts;
    ReaderPlaces *_places = nullptr;
    SpeedControl *_speed = nullptr;
    HideAndTest *_hiding = nullptr;
    StudyControls *_study = nullptr;
};

} // namespace lumara
