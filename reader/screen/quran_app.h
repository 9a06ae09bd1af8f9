#pragma once

#include "reader/screen/reader_environment.h"
#include "reader/state/view_fit.h"

#include <QList>
#include <QWidget>
#include <memory>

class QShortcut;

namespace lumara {

class GoToPageDialog;
class MessageBanner;
class PlayerBar;
class QuranAppState;
class QuranPageView;
class TopBar;
class ReaderState;
struct Setting;

// The reader screen: the page pager over the whole screen, the top bar and the bottom player
// bar floating over it, the go-to-page dialog and brief messages. A tap on the page shows or
// hides the bars. It carries out the navigation actions of the top bar and hands the player
// bar's controls to the recitation.
//
// Keyboard: Left / Page Down turn to the next page or spread (the book runs right to left),
// Right / Page Up to the previous one, Home and End go to the first and last page, Space plays
// or pauses, Ctrl+G opens the go-to-page dialog, W fits pages to the width and P fits them
// whole, Ctrl+plus / Ctrl+minus zoom in and out and Ctrl+0 goes back to the fit.
class QuranApp : public QWidget {
    Q_OBJECT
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

    // The tap handler: shows or hides the bars (the player bar only in "hafs").
    void toggleBars();
    void toggleNightMode();
    void chooseReading(const QString &label);
    void chooseChapter(const QString &name);
    void choosePart(const QString &name);
    void openGoToPage();
    // Goes to the page typed in the dialog (1..604; anything else is ignored), closes the
    // dialog and clears its text.
    void goTo();
    // Closes the dialog, keeping its text for the next opening.
    void closeGoToPage();
    void showMessage(const QString &text);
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
    void goToPageIndex(int pageIndex);
    void addShortcut(const QKeySequence &keys, std::function<void()> action);
    void setShortcutsEnabled(bool enabled);

    Setting &_setting;
    ReaderState &_readerState;
    std::unique_ptr<QuranAppState> _appState;
    TopBar *_topBar;
    PlayerBar *_playerBar;
    MessageBanner *_banner;
    GoToPageDialog *_dialog = nullptr;
    QList<QShortcut *> _shortcuts;
};

} // namespace lumara
