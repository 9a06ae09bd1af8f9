/*
 * Joins the reader screen's parts: bars, keys, taps and menus come in as signals or callbacks, and
 * QuranApp turns them into changes of the shared Setting and ReaderState or into calls on the
 * pager, the recitation and the helpers. The constructor builds the helpers in dependency order
 * and makes the connections; the actions after it are short and look up current state when they
 * run. Jumps go through jumpTo(), usually after recordJump() has noted the page being left. Work
 * that takes time is handed to runDetached() with a label. Changes of colour or reading write the
 * setting first and then call rebuild(), which reads it back.
 */
#include "reader/screen/quran_app.h"

#include "reader/recitation/long_press.h"
#include "reader/pages/quran_page_view.h"
#include "reader/platform/audio/audio_player.h"
#include "reader/platform/detached.h"
#include "reader/platform/preference_keys.h"
#include "reader/platform/preferences_store.h"
#include "reader/recitation/reciter_catalogue.h"
#include "reader/screen/go_to_page_dialog.h"
#include "reader/screen/help_overlay.h"
#include "reader/screen/hide_and_test.h"
#include "reader/screen/interface_language.h"
#include "reader/screen/menu_marks.h"
#include "reader/screen/message_banner.h"
#include "reader/screen/offline_recitations.h"
#include "reader/screen/place_line.h"
#include "reader/screen/popup_menu.h"
#include "reader/screen/plain_message.h"
#include "reader/screen/play_pause_button.h"
#include "reader/screen/player_bar.h"
#include "reader/screen/quran_app_state.h"
#include "reader/screen/reader_places.h"
#include "reader/screen/study_controls.h"
#include "reader/screen/screen_log.h"
#include "reader/screen/screen_colors.h"
#include "reader/screen/search_panel.h"
#include "reader/screen/speed_button.h"
#include "reader/screen/speed_control.h"
#include "reader/screen/stopped_verse_step.h"
#include "reader/screen/top_bar.h"
#include "reader/screen/view_fit_names.h"
#include "reader/state/mushaf_tables.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <QPainter>
#include <QShortcut>
#include <algorithm>
#include <cstdio>

namespace lumara {

// Members are initialised in the order the header declares them, so _appState must stay declared
// ahead of _playerBar, which is built from its plan(). The helpers assigned in the body (_speed,
// _places, _hiding, _study) are null until their lines are reached, so code that runs during
// construction must allow for that.
QuranApp::QuranApp(Setting &setting, ReaderState &readerState, const ReaderEnvironment &environment, QWidget *parent)
    : QWidget(parent), _setting(setting), _readerState(readerState),
      _appState(std::make_unique<QuranAppState>(setting, readerState, environment, this)), _topBar(new TopBar(this)),
      _playerBar(new PlayerBar(readerState, _appState->plan(), ReciterCatalogue::builtIn().displayNames(), this)),
      _banner(new MessageBanner(this))
{
    setLayoutDirection(interfaceDirection());
    setFocusPolicy(Qt::StrongFocus);
    // Visibility is kept in _appState and the widgets follow its signals. Other methods therefore
    // assign barsVisible or playerBarVisible and leave the widgets alone.
    connect(_appState.get(), &QuranAppState::barsVisibleChanged, this,
            [this] { _topBar->setVisible(_appState->barsVisible); });
    connect(_appState.get(), &QuranAppState::playerBarVisibleChanged, this,
            [this] { _playerBar->setVisible(_appState->playerBarVisible); });
    // This first call comes before _places exists, which is why applyColours() tests that pointer.
    applyColours();

    QuranPageView *view = &_appState->pager();
    connect(view, &QuranPageView::tapped, this, &QuranApp::tapped);
    connect(view, &QuranPageView::longPressed, this, [this](QPointF position) {
        runDetached(handleLongPress(_setting, _readerState, _appState->recitation(), position),
                    QStringLiteral("long press"));
    });
    connect(view, &QuranPageView::otherPageLongPressed, this, [this](int pageIndex, QPointF position) {
        // Outside "hafs" the press is dropped before the page is made current, so it does not turn
        // to the other page either.
        if (!_setting.isHafs())
            return;
        // The pressed page becomes current before the handler starts. The handler receives the
        // page index as well as the position, because the press did not land on the page that was
        // current.
        pager().makeCurrent(pageIndex);
        runDetached(handleLongPressOnPage(_setting, _readerState, _appState->recitation(),
                                          _appState->recitation().pageChanges(), pageIndex, position),
                    QStringLiteral("long press"));
    });
    _topBar->showViewFit(_setting.viewFit);

    connect(_topBar, &TopBar::nightModePressed, this, &QuranApp::toggleNightMode);
    connect(_topBar, &TopBar::readingChosen, this, &QuranApp::chooseReading);
    connect(_topBar, &TopBar::goToPagePressed, this, &QuranApp::openGoToPage);
    connect(_topBar, &TopBar::chapterChosen, this, &QuranApp::chooseChapter);
    connect(_topBar, &TopBar::partChosen, this, &QuranApp::choosePart);
    markCurrentEntries();
    // Two-way switch: from `page` it goes to `width`, and from any other fit it goes back to
    // `page`.
    connect(_topBar, &TopBar::viewFitPressed, this,
            [this] { setViewFit(_setting.viewFit == ViewFit::page ? ViewFit::width : ViewFit::page); });

    // This names an object owned by _appState. The reciter lambda below captures it by reference,
    // which binds to that object and not to this local name, so the capture stays valid after the
    // constructor returns.
    Recitation &recitation = _appState->recitation();
    connect(_playerBar, &PlayerBar::repeatPressed, this, &QuranApp::stepRepetition);
    _speed = new SpeedControl(_appState->player(), this);
    // The button is given the starting speed by hand; the connection on the next line carries the
    // later changes.
    _playerBar->speedButton()->showSpeed(_speed->speed());
    connect(_speed, &SpeedControl::speedChanged, _playerBar->speedButton(), &SpeedButton::showSpeed);
    connect(_playerBar, &PlayerBar::speedChosen, _speed, &SpeedControl::choose);
    _playerBar->playPauseButton()->watch(_appState->player());
    connect(_playerBar, &PlayerBar::previousVersePressed, this, &QuranApp::previousVerse);
    connect(_playerBar, &PlayerBar::playPausePressed, this, &QuranApp::playPause);
    connect(_playerBar, &PlayerBar::stopPressed, this, &QuranApp::stop);
    connect(_playerBar, &PlayerBar::nextVersePressed, this, &QuranApp::nextVerse);
    connect(_playerBar, &PlayerBar::reciterChosen, this, [&recitation](const QString &name) {
        runDetached(recitation.chooseReciter(name), QStringLiteral("reciter choice"));
    });
    auto *offline = new OfflineRecitations(*this, *_playerBar->reciterMenu(), readerState, environment.audioBase);
    connect(offline, &OfflineRecitations::message, this, &QuranApp::showMessage);

    // A failed verse (server unreachable, missing file, certificate refused) has already
    // stopped the player; the user is told why there is no sound, in plain words, with the
    // technical cause behind the details and on stderr.
    connect(&_appState->player(), &AudioPlayer::playbackFailed, this, [this](const PlaybackError &error) {
        qCWarning(screenLog, "recitation failed: %s", qPrintable(error.cause));
        showMessage(plainSentence(causeOf(error.kind)), error.cause);
    });
    // A page image missing or damaged: the page says so, the message says what to do.
    connect(view, &QuranPageView::pageImageFailed, this,
            [this](const QString &file, const QString &error, bool fileMissing) {
                const QString cause = QStringLiteral("%1: %2").arg(file, error);
                qCWarning(screenLog, "cannot show page image %s", qPrintable(cause));
                showMessage(plainSentence(fileMissing ? FailureCause::missingAsset : FailureCause::damagedAsset),
                            cause);
            });
    // The reporter has written the operation and the error to stderr; the operation is the
    // reader's own business and stays off the screen.
    connect(&UnhandledErrorReporter::instance(), &UnhandledErrorReporter::reported, this,
            [this](const QString &, const QString &error, const std::exception_ptr &exception) {
                showMessage(plainSentence(causeOf(exception)), error);
            });
    if (environment.refusedAudioBase)
        showMessage(refusedAudioBaseSentence(environment.refusedAudioBase->value, environment.audioBase),
                    environment.refusedAudioBase->why);

    // The callbacks let ReaderPlaces act on the screen through `this`. They look up members when
    // called, so the last one may name _study although it is created further down; it must not be
    // called before then. The second callback receives a reading's id, while chooseReading() takes
    // a label, hence the walk through readingTable().
    _places =
        new ReaderPlaces(this, setting, readerState, *view, environment.assetsFolder,
                         {[this](int pageIndex) { _appState->jumpTo(pageIndex); },
                          [this](const QString &reading) {
                              for (const ReadingRow &row : readingTable())
                                  if (row.id == reading)
                                      chooseReading(row.label.toString());
                          },
                          [this](const QString &sentence, const QString &details) { showMessage(sentence, details); },
                          [this](QPointF position) {
                              runDetached(handleLongPress(_setting, _readerState, _appState->recitation(), position),
                                          QStringLiteral("recitation from a verse"));
                          },
                          [this](int chapter, int verse, bool end) {
                              if (end)
                                  _study->markRangeEnd({chapter, verse});
                              else
                                  _study->markRangeStart({chapter, verse});
                          }});
    connect(_places, &ReaderPlaces::panelsChanged, this, &QuranApp::layoutChildren);
    // The function passed here supplies the search index on demand. It sets the panel to the
    // current reading before asking, so that the index matches the text on the page, and it
    // returns nullptr when searchNow() has nothing loaded. The index belongs to the loaded search,
    // so the pointer is borrowed.
    _hiding = new HideAndTest(
        setting, readerState, *view,
        [this]() -> const SearchIndex * {
            SearchPanel *search = _places->searchPanel();
            search->setReading(_setting.reading);
            const VerseSearch *loaded = search->searchNow();
            return loaded ? &loaded->index() : nullptr;
        },
        this);
    connect(_hiding, &HideAndTest::message, this, [this](const QString &sentence) { showMessage(sentence); });
    connect(_places, &ReaderPlaces::placeChanged, this,
            [this] { _topBar->placeLine()->showPlace(_places->pagePlace()); });
    // Created after _places because the page lookup passed in goes through it.
    _study = new StudyControls(this, recitation, *_playerBar->rangeButton(),
                               [this](VersePlace verse) { return _places->pageOfVerse(verse.chapter, verse.verse); });
    runDetached(_study->restore(), QStringLiteral("reading the pause and the stop point"));
    _places->updateWindowTitle();
    bindShortcuts();
}

// The screen's state goes before the child widgets: the recitation stops following the pager's
// reports with it.
QuranApp::~QuranApp() = default;

QuranPageView &QuranApp::pager() const
{
    return _appState->pager();
}

void QuranApp::toggleBars()
{
    // The flip comes first because the next line derives the player bar from the new value. With
    // hidden bars in a reading other than "hafs", one tap gives barsVisible = true and
    // playerBarVisible = false.
    _appState->barsVisible = !_appState->barsVisible;
    _appState->playerBarVisible = _setting.isHafs() && _appState->barsVisible;
}

void QuranApp::tapped(QPointF pagerPosition)
{
    // revealAt() both acts and answers: true means the tap was used up by a hidden word, so the
    // bars stay as they are.
    if (!_hiding->revealAt(pagerPosition))
        toggleBars();
}

void QuranApp::toggleNightMode()
{
    // The setting is written before rebuild(), since applyColours() and paintEvent() take their
    // colours from it.
    _setting.nightMode = !_setting.nightMode;
    _hiding->setNightMode(_setting.nightMode);
    rebuild();
}

// Works from the label shown in the menu; a label that is not in readingTable() changes nothing.
// The new reading is stored before recitation is ended and the page rebuilt, so that the later
// steps see it. Choosing the reading already in force runs the same steps, as there is no early
// return for it.
void QuranApp::chooseReading(const QString &label)
{
    const int row = readingRowByLabel(label);
    if (row < 0)
        return;
    _setting.reading = readingTable()[row].id.toString();
    _setting.readingPending = true;
    _appState->recitation().endForReadingChange();
    AudioPlayer &player = _appState->player();
    // Stop and seek are started in this order and not awaited here, so the rest of the change goes
    // on without waiting for the player.
    if (player.playing()) {
        runDetached(player.stop(), QStringLiteral("stop"));
        runDetached(player.seekToCurrentStart(), QStringLiteral("seek"));
    }
    // Relies on the recited reading being the first row of readingTable(). If the table were
    // reordered, this test would disagree with the isHafs() test in toggleBars().
    _appState->playerBarVisible = row == 0 && _appState->barsVisible;
    _hiding->readingChanged();
    rebuild();
    _places->updateWindowTitle();
    // Emitted last, so that listeners find the setting, the bars and the window title already
    // changed.
    emit readingChanged();
}

void QuranApp::chooseChapter(const QString &name)
{
    const int row = chapterRowByName(name);
    if (row < 0)
        return;
    // The tables count pages from 1 and the pager from 0: a chapter with startPage 1 opens index
    // 0, one with 604 opens index 603.
    const int pageIndex = chapterTable()[row].startPage - 1;
    const bool pageShown = pageIndex == _setting.page;
    // Stored before either branch, so the choice is in place when the page change is handled. The
    // page alone would not tell which chapter was meant, since several short chapters can share
    // one.
    _setting.pendingChapterRow = row;
    // The chapter opens on the page already shown: no page change would come to align
    // recitation with it, so the alignment runs now.
    if (pageShown) {
        runDetached(_appState->recitation().pageChanges().pageChangedAndAligned(pageIndex),
                    QStringLiteral("page change"));
    } else {
        // The page being left is read before the jump; afterwards currentPage() could already name
        // the target.
        _places->recordJump(_appState->pager().currentPage(), pageIndex);
        _appState->jumpTo(pageIndex);
    }
}

void QuranApp::choosePart(const QString &name)
{
    const int row = partRowByName(name);
    if (row < 0)
        return;
    // A part needs no pending row, so it takes the ordinary recorded jump.
    goToPageIndex(partTable()[row].startPage - 1);
}

void QuranApp::markCurrentEntries()
{
    // Each menu marks what is current as it opens.
    connect(_topBar->readingMenu(), &QMenu::aboutToShow, this, [this] {
        QStringList current;
        for (const ReadingRow &row : readingTable())
            if (row.id == _setting.reading)
                current.append(row.label.toString());
        _topBar->readingMenu()->setMarked(current);
    });
    connect(_topBar->chapterMenu(), &QMenu::aboutToShow, this,
            [this] { _topBar->chapterMenu()->setMarked(chaptersOnPage(int(_setting.page))); });
    connect(_topBar->partMenu(), &QMenu::aboutToShow, this,
            [this] { _topBar->partMenu()->setMarked({partOfPage(int(_setting.page))}); });
    connect(_playerBar->reciterMenu(), &QMenu::aboutToShow, this, [this] {
        // reciterIndex is a position in this list, the same one the player bar was built from, so
        // both must keep the same order.
        const QStringList names = ReciterCatalogue::builtIn().displayNames();
        const int row = _readerState.reciterIndex;
        // An index outside the list, such as -1, marks nothing instead of reading past its ends.
        _playerBar->reciterMenu()->setMarked(row >= 0 && row < names.size() ? QStringList {names[row]} : QStringList());
    });
}

// The recorded jump shared by the first and last page keys, the part menu and the go-to-page
// dialog. The index is not checked here: goTo() checks typed numbers, and the other callers pass
// constants or table values.
void QuranApp::goToPageIndex(int pageIndex)
{
    _places->recordJump(_appState->pager().currentPage(), pageIndex);
    _appState->jumpTo(pageIndex);
}

void QuranApp::openGoToPage()
{
    // One dialog at a time: a second request while it is open leaves the typed text untouched.
    if (_dialog)
        return;
    // The list of shortcuts is closed first so that the two overlays are not open together.
    if (_help)
        toggleHelp();
    // The dialog starts with the text kept in _appState, and each edit is written back there. That
    // is how a dismissed entry is still present at the next opening.
    _dialog = new GoToPageDialog(_appState->pageText, this);
    connect(_dialog, &GoToPageDialog::textEdited, this, [this](const QString &text) { _appState->pageText = text; });
    connect(_dialog, &GoToPageDialog::submitted, this, &QuranApp::goTo);
    connect(_dialog, &GoToPageDialog::dismissed, this, &QuranApp::closeGoToPage);
    // The shortcuts act on the whole window, so left enabled they could take keys meant for the
    // dialog's text. closeGoToPage() turns them on again, so every way of closing the dialog must
    // pass through it.
    setShortcutsEnabled(false);
    _dialog->show();
}

void QuranApp::goTo()
{
    // Reads the text from _appState, not from the dialog. "604" goes to index 603; "0", "605",
    // "abc" or a number too long for 64 bits is ignored, and in each case the dialog still closes.
    const QString text = _appState->pageText;
    if (!text.isEmpty()) {
        bool parsed = false;
        const qlonglong number = text.toLongLong(&parsed);
        // A number that does not parse or lies outside the book is ignored.
        if (parsed && number >= 1 && number <= kPageCount)
            goToPageIndex(int(number - 1));
    }
    closeGoToPage();
    // Cleared here and not in closeGoToPage(), which also serves dismissal, where the text is
    // kept.
    _appState->pageText.clear();
}

void QuranApp::closeGoToPage()
{
    if (!_dialog)
        return;
    _dialog->hide();
    // This can run inside a signal from the dialog itself, so deletion waits for the event loop.
    // Clearing the pointer at once lets a new dialog open and turns a repeated call into a no-op.
    _dialog->deleteLater();
    _dialog = nullptr;
    setShortcutsEnabled(true);
    // Gives the keyboard focus back to the screen once the dialog no longer needs it.
    setFocus();
}

void QuranApp::setViewFit(ViewFit fit)
{
    // Asking for the fit already in force saves nothing and leaves the top bar alone.
    if (fit == _setting.viewFit)
        return;
    _setting.viewFit = fit; // the pager follows
    _topBar->showViewFit(fit);
    runDetached(PreferencesStore::saveText(preferences::kViewFit, viewFitName(fit)),
                QStringLiteral("saving the view fit"));
}

void QuranApp::showMessage(const QString &sentence, const QString &details)
{
    _banner->showMessage(sentence, details);
}

void QuranApp::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), screenColors(_setting.nightMode).background);
}

void QuranApp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

// Applies changed settings to what is on screen: the bars' colours, this widget's background
// through update(), and the pager's own rebuild. Callers must store the new setting beforehand.
void QuranApp::rebuild()
{
    applyColours();
    update();
    pager().rebuild();
}

void QuranApp::applyColours()
{
    const ScreenColors colours = screenColors(_setting.nightMode);
    _topBar->setBackground(colours.bar);
    _playerBar->setBackground(colours.bar);
    if (_places)
        _places->setNightMode(_setting.nightMode);
}

// Needs _places, so it must not run before the constructor has created it. The page gives up room
// on the right only: in a window 1200 wide, a margin of 300 leaves the page 900 wide at full
// height. The bars get their places even while hidden, so showing one needs no new layout.
void QuranApp::layoutChildren()
{
    // The page fills the screen behind both bars, so showing or hiding a bar moves nothing.
    // An open panel stands beside the page in a landscape window, over it in a portrait one.
    pager().setGeometry(rect().adjusted(0, 0, -_places->pageRightMargin(size()), 0));
    _places->placePanels(size(), TopBar::kHeight, PlayerBar::kHeight);
    _topBar->setGeometry(0, 0, width(), TopBar::kHeight);
    _playerBar->setGeometry(0, height() - PlayerBar::kHeight, width(), PlayerBar::kHeight);
    _banner->place(PlayerBar::kHeight);
}

bool QuranApp::bindsCommand(ReaderCommand command) const
{
    return _boundCommands.contains(command);
}

// Builds the action for a command without running it. The action reads the state when the key is
// pressed, so it can be bound once. An empty function means that the command has no key action,
// and bindShortcuts() skips it.
std::function<void()> QuranApp::commandAction(ReaderCommand command)
{
    // There is no default label, so a compiler that checks switches over enums can point out a
    // command added without a case.
    switch (command) {
        case ReaderCommand::nextPage:
            return [this] {
                pager().turnForward();
            };
        case ReaderCommand::previousPage:
            return [this] {
                pager().turnBack();
            };
        case ReaderCommand::firstPage:
            return [this] {
                goToPageIndex(0);
            };
        case ReaderCommand::lastPage:
            return [this] {
                goToPageIndex(kLastPageIndex);
            };
        case ReaderCommand::playPause:
            return [this] {
                playPause();
            };
        case ReaderCommand::nextVerse:
            return [this] {
                nextVerse();
            };
        case ReaderCommand::previousVerse:
            return [this] {
                previousVerse();
            };
        case ReaderCommand::stopRecitation:
            return [this] {
                stop();
            };
        case ReaderCommand::repeatCount:
            return [this] {
                stepRepetition();
            };
        case ReaderCommand::goToPage:
            return [this] {
                openGoToPage();
            };
        case ReaderCommand::nightColours:
            return [this] {
                toggleNightMode();
            };
        case ReaderCommand::fullScreen:
            return [this] {
                toggleFullScreen();
            };
        case ReaderCommand::help:
            return [this] {
                toggleHelp();
            };
        case ReaderCommand::close:
            return [this] {
                closeOverlayOrFullScreen();
            };
        case ReaderCommand::quit:
            return [this] {
                quit();
            };
        case ReaderCommand::fitWidth:
            return [this] {
                setViewFit(ViewFit::width);
            };
        case ReaderCommand::fitPage:
            return [this] {
                setViewFit(ViewFit::page);
            };
        // Zoom changes by a factor, not by a fixed amount. Multiplying here and dividing in
        // zoomOut by the same step makes one press of each cancel out, as long as the pager
        // accepts both values.
        case ReaderCommand::zoomIn:
            return [this] {
                pager().setZoom(pager().zoom() * QuranPageView::kZoomStep);
            };
        case ReaderCommand::zoomOut:
            return [this] {
                pager().setZoom(pager().zoom() / QuranPageView::kZoomStep);
            };
        case ReaderCommand::zoomReset:
            return [this] {
                pager().setZoom(1.0);
            };
        case ReaderCommand::search:
            return [this] {
                _places->openSearch();
            };
        case ReaderCommand::nextResult:
            return [this] {
                _places->openNextResult(true);
            };
        case ReaderCommand::previousResult:
            return [this] {
                _places->openNextResult(false);
            };
        case ReaderCommand::back:
            return [this] {
                _places->goBack();
            };
        case ReaderCommand::forward:
            return [this] {
                _places->goForward();
            };
        case ReaderCommand::addBookmark:
            return [this] {
                _places->addBookmark();
            };
        case ReaderCommand::setReadingPlace:
            return [this] {
                _places->setReadingPlace();
            };
        case ReaderCommand::bookmarks:
            return [this] {
                _places->toggleBookmarks();
            };
        case ReaderCommand::verseMenu:
            return [this] {
                _places->openVerseMenu();
            };
        // The three speed commands test the reading here because they call _speed directly. The
        // transport commands above need no test, as playPause(), stop() and the others make it
        // themselves.
        case ReaderCommand::slower:
            return [this] {
                if (_setting.isHafs())
                    _speed->slower();
            };
        case ReaderCommand::faster:
            return [this] {
                if (_setting.isHafs())
                    _speed->faster();
            };
        case ReaderCommand::normalSpeed:
            return [this] {
                if (_setting.isHafs())
                    _speed->normal();
            };
        case ReaderCommand::hideVerses:
            return [this] {
                _hiding->toggle();
            };
        case ReaderCommand::revealNextWord:
            return [this] {
                _hiding->revealNextWord();
            };
        case ReaderCommand::revealNextVerse:
            return [this] {
                _hiding->revealNextVerse();
            };
        case ReaderCommand::hideWordBack:
            return [this] {
                _hiding->hideBack();
            };
        case ReaderCommand::revealAsRecited:
            return [this] {
                _hiding->toggleRevealAsRecited();
            };
        // The pager zooms with Ctrl and the wheel itself; the gesture has no keys.
        case ReaderCommand::wheelZoom:
            return {};
    }
    return {};
}

void QuranApp::bindShortcuts()
{
    for (const ShortcutRow &row : keyboardShortcuts()) {
        std::function<void()> action = commandAction(row.command);
        // A row without an action or without keys is left out of _boundCommands too, so
        // bindsCommand() answers false for it, as it does for wheelZoom.
        if (!action || row.keys.isEmpty())
            continue;
        // Each key sequence gets its own QShortcut with a copy of the same action, so alternative
        // keys do the same thing. All are kept in _shortcuts so that setShortcutsEnabled() can
        // reach them.
        for (const QKeySequence &keys : row.keys) {
            auto *shortcut = new QShortcut(keys, this);
            // Window scope lets the keys work while a child, such as a bar's button, has the
            // focus.
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, action);
            _shortcuts.append(shortcut);
        }
        _boundCommands.append(row.command);
    }
}

void QuranApp::playPause()
{
    if (_setting.isHafs())
        _appState->recitation().playPause();
}

void QuranApp::stop()
{
    if (_setting.isHafs())
        runDetached(_appState->recitation().stop(), QStringLiteral("stop"));
}

void QuranApp::previousVerse()
{
    stepVerse(-1);
}

void QuranApp::nextVerse()
{
    stepVerse(+1);
}

void QuranApp::stepVerse(int step)
{
    if (!_setting.isHafs())
        return;
    Recitation &recitation = _appState->recitation();
    // A locationIndex of -1 means that nothing is being recited, so there is no verse to step
    // from, and the step starts recitation beside the stopped verse instead. This also needs at
    // least one entry; with none, the call falls through to the recitation's own step.
    if (_readerState.locationIndex == -1 && _readerState.entryCount() > 0)
        runDetached(startBesideStoppedVerse(recitation, _readerState, _appState->player(), step),
                    QStringLiteral("verse step"));
    else if (step < 0)
        recitation.previousVerse();
    else
        recitation.nextVerse();
}

void QuranApp::stepRepetition()
{
    if (_setting.isHafs())
        runDetached(_appState->recitation().repetitionStep(), QStringLiteral("repetition step"));
}

void QuranApp::toggleHelp()
{
    // The overlay's dismissed signal leads back here, so deletion is deferred for the same reason
    // as in closeGoToPage(). The pointer doubles as the open or closed state, so it must be
    // cleared together with the overlay.
    if (_help) {
        _help->hide();
        _help->deleteLater();
        _help = nullptr;
        return;
    }
    _help = new HelpOverlay(this);
    connect(_help, &HelpOverlay::dismissed, this, &QuranApp::toggleHelp);
    _help->show();
}

void QuranApp::toggleFullScreen()
{
    QWidget *frame = window();
    // The exclusive or flips the full-screen bit alone, so a maximised window is still maximised
    // after going to full screen and back.
    frame->setWindowState(frame->windowState() ^ Qt::WindowFullScreen);
}

// One press undoes one thing, the nearest first: the list of shortcuts, then an open panel, then
// full screen. closePanel() returns true when it closed something, which keeps the same press from
// also leaving full screen.
void QuranApp::closeOverlayOrFullScreen()
{
    if (_help)
        toggleHelp();
    else if (_places->closePanel())
        return;
    else if (window()->isFullScreen())
        toggleFullScreen();
}

void QuranApp::quit()
{
    // Closes the top-level window, since this widget may be a child inside it.
    window()->close();
}

QSize QuranApp::minimumSizeHint() const
{
    // Both bars keep every control at its full size; between them a strip of page stays.
    constexpr int kLeastPageHeight = 3 * Bar::kHeight;
    // The bars lie one above the other, so the wider one sets the least width while their heights
    // add up. If both are as tall as Bar::kHeight, the least height is five times that: two bars
    // and three for the page.
    const int width = std::max(_topBar->minimumSizeHint().width(), _playerBar->minimumSizeHint().width());
    return {width, TopBar::kHeight + PlayerBar::kHeight + kLeastPageHeight};
}

void QuranApp::setShortcutsEnabled(bool enabled)
{
    // Every shortcut is switched, those for help and quit included. std::as_const keeps the loop
    // from detaching the shared QList and copying it.
    for (QShortcut *shortcut : std::as_const(_shortcuts))
        shortcut->setEnabled(enabled);
}

} // namespace lumara
