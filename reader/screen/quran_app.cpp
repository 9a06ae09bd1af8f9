#include "reader/screen/quran_app.h"

#include "reader/recitation/long_press.h"
#include "reader/pages/quran_page_view.h"
#include "reader/platform/audio/audio_player.h"
#include "reader/platform/detached.h"
#include "reader/platform/preferences_store.h"
#include "reader/recitation/reciter_catalogue.h"
#include "reader/screen/go_to_page_dialog.h"
#include "reader/screen/message_banner.h"
#include "reader/screen/player_bar.h"
#include "reader/screen/quran_app_state.h"
#include "reader/screen/screen_colors.h"
#include "reader/screen/top_bar.h"
#include "reader/state/mushaf_tables.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <QPainter>
#include <QShortcut>

namespace lumara {

QuranApp::QuranApp(Setting &setting, ReaderState &readerState, const ReaderEnvironment &environment, QWidget *parent)
    : QWidget(parent), _setting(setting), _readerState(readerState),
      _appState(std::make_unique<QuranAppState>(setting, readerState, environment, this)), _topBar(new TopBar(this)),
      _playerBar(new PlayerBar(readerState, ReciterCatalogue::builtIn().displayNames(), this)),
      _banner(new MessageBanner(this))
{
    setLayoutDirection(Qt::RightToLeft);
    setFocusPolicy(Qt::StrongFocus);
    connect(_appState.get(), &QuranAppState::barsVisibleChanged, this,
            [this] { _topBar->setVisible(_appState->barsVisible); });
    connect(_appState.get(), &QuranAppState::playerBarVisibleChanged, this,
            [this] { _playerBar->setVisible(_appState->playerBarVisible); });
    applyColours();

    QuranPageView *view = &_appState->pager();
    connect(view, &QuranPageView::tapped, this, &QuranApp::toggleBars);
    connect(view, &QuranPageView::longPressed, this, [this](QPointF position) {
        runDetached(handleLongPress(_setting, _readerState, _appState->recitation(), position),
                    QStringLiteral("long press"));
    });
    connect(view, &QuranPageView::otherPageLongPressed, this, [this](int pageIndex, QPointF position) {
        if (!_setting.isHafs())
            return;
        pager().makeCurrent(pageIndex);
        runDetached(handleLongPressOnPage(_setting, _readerState, _appState->recitation(),
                                          _appState->pageChangeHandler(), pageIndex, position),
                    QStringLiteral("long press"));
    });
    _topBar->showViewFit(_setting.viewFit);

    connect(_topBar, &TopBar::nightModePressed, this, &QuranApp::toggleNightMode);
    connect(_topBar, &TopBar::readingChosen, this, &QuranApp::chooseReading);
    connect(_topBar, &TopBar::goToPagePressed, this, &QuranApp::openGoToPage);
    connect(_topBar, &TopBar::chapterChosen, this, &QuranApp::chooseChapter);
    connect(_topBar, &TopBar::partChosen, this, &QuranApp::choosePart);
    connect(_topBar, &TopBar::viewFitPressed, this,
            [this] { setViewFit(_setting.viewFit == ViewFit::page ? ViewFit::width : ViewFit::page); });

    Recitation &recitation = _appState->recitation();
    connect(_playerBar, &PlayerBar::repeatPressed, this,
            [&recitation] { runDetached(recitation.repetitionStep(), QStringLiteral("repetition step")); });
    connect(_playerBar, &PlayerBar::previousVersePressed, this, [&recitation] { recitation.previousVerse(); });
    connect(_playerBar, &PlayerBar::playPausePressed, this, [&recitation] { recitation.playPause(); });
    connect(_playerBar, &PlayerBar::stopPressed, this,
            [&recitation] { runDetached(recitation.stop(), QStringLiteral("stop")); });
    connect(_playerBar, &PlayerBar::nextVersePressed, this, [&recitation] { recitation.nextVerse(); });
    connect(_playerBar, &PlayerBar::reciterChosen, this, [&recitation](const QString &name) {
        runDetached(recitation.chooseReciter(name), QStringLiteral("reciter choice"));
    });

    // A failed verse (server unreachable, missing file, certificate refused) has already
    // stopped the player; the user is told why there is no sound.
    connect(&_appState->player(), &AudioPlayer::playbackFailed, this, [this](const PlaybackError &error) {
        showMessage(QStringLiteral("تعذّر تشغيل التلاوة\n%1").arg(error.cause));
    });
    connect(&UnhandledErrorReporter::instance(), &UnhandledErrorReporter::reported, this,
            [this](const QString &operation, const QString &error) {
                showMessage(QStringLiteral("حدث خطأ (%1)\n%2").arg(operation, error));
            });

    addShortcut(QKeySequence(Qt::Key_Left), [this] { pager().turnForward(); });
    addShortcut(QKeySequence(Qt::Key_PageDown), [this] { pager().turnForward(); });
    addShortcut(QKeySequence(Qt::Key_Right), [this] { pager().turnBack(); });
    addShortcut(QKeySequence(Qt::Key_PageUp), [this] { pager().turnBack(); });
    addShortcut(QKeySequence(Qt::Key_Home), [this] { goToPageIndex(0); });
    addShortcut(QKeySequence(Qt::Key_End), [this] { goToPageIndex(kLastPageIndex); });
    addShortcut(QKeySequence(Qt::Key_Space), [this] {
        if (_setting.isHafs())
            _appState->recitation().playPause();
    });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), [this] { openGoToPage(); });
    addShortcut(QKeySequence(Qt::Key_W), [this] { setViewFit(ViewFit::width); });
    addShortcut(QKeySequence(Qt::Key_P), [this] { setViewFit(ViewFit::page); });
    const auto zoomIn = [this] {
        pager().setZoom(pager().zoom() * QuranPageView::kZoomStep);
    };
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus), zoomIn);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), zoomIn);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus),
                [this] { pager().setZoom(pager().zoom() / QuranPageView::kZoomStep); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { pager().setZoom(1.0); });
}

// The screen's state goes before the child widgets; the pager it made has let go of the
// page-change handler by then.
QuranApp::~QuranApp() = default;

QuranPageView &QuranApp::pager() const
{
    return _appState->pager();
}

void QuranApp::toggleBars()
{
    _appState->barsVisible = !_appState->barsVisible;
    _appState->playerBarVisible = _setting.isHafs() && _appState->barsVisible;
}

void QuranApp::toggleNightMode()
{
    _setting.nightMode = !_setting.nightMode;
    rebuild();
}

void QuranApp::chooseReading(const QString &label)
{
    const int row = readingRowByLabel(label);
    if (row < 0)
        return;
    _setting.qiraat = readingTable()[row].id.toString();
    _setting.qiraatPending = true;
    _readerState.locationIndex = -1;
    _appState->recitation().endForReadingChange();
    AudioPlayer &player = _appState->player();
    if (player.playing()) {
        runDetached(player.stop(), QStringLiteral("stop"));
        runDetached(player.seekToCurrentStart(), QStringLiteral("seek"));
    }
    _appState->playerBarVisible = row == 0 && _appState->barsVisible;
    rebuild();
}

void QuranApp::chooseChapter(const QString &name)
{
    const int row = chapterRowByName(name);
    if (row < 0)
        return;
    const int pageIndex = chapterTable()[row].startPage - 1;
    const bool pageShown = pageIndex == _setting.page;
    _setting.page = pageIndex;
    _setting.suraIndex = row;
    // The chapter opens on the page already shown: no page change would come to align
    // recitation with it, so the alignment runs now.
    if (pageShown)
        runDetached(_appState->pageChangeHandler().pageChangedAndAligned(pageIndex), QStringLiteral("page change"));
    else
        _appState->jumpTo(pageIndex);
}

void QuranApp::choosePart(const QString &name)
{
    const int row = partRowByName(name);
    if (row < 0)
        return;
    goToPageIndex(partTable()[row].startPage - 1);
}

void QuranApp::goToPageIndex(int pageIndex)
{
    _setting.page = pageIndex;
    _appState->jumpTo(pageIndex);
}

void QuranApp::openGoToPage()
{
    if (_dialog)
        return;
    _dialog = new GoToPageDialog(_appState->pageText, this);
    connect(_dialog, &GoToPageDialog::textEdited, this, [this](const QString &text) { _appState->pageText = text; });
    connect(_dialog, &GoToPageDialog::submitted, this, &QuranApp::goTo);
    connect(_dialog, &GoToPageDialog::dismissed, this, &QuranApp::closeGoToPage);
    setShortcutsEnabled(false);
    _dialog->show();
}

void QuranApp::goTo()
{
    const QString text = _appState->pageText;
    if (!text.isEmpty()) {
        bool parsed = false;
        const qlonglong number = text.toLongLong(&parsed);
        // A number that does not parse or lies outside the book is ignored.
        if (parsed && number >= 1 && number <= kPageCount)
            goToPageIndex(int(number - 1));
    }
    closeGoToPage();
    _appState->pageText.clear();
}

void QuranApp::closeGoToPage()
{
    if (!_dialog)
        return;
    _dialog->hide();
    _dialog->deleteLater();
    _dialog = nullptr;
    setShortcutsEnabled(true);
    setFocus();
}

void QuranApp::setViewFit(ViewFit fit)
{
    if (fit == _setting.viewFit)
        return;
    pager().setViewFit(fit);
    _topBar->showViewFit(fit);
    runDetached(PreferencesStore::saveText(viewFitKey(), viewFitName(fit)), QStringLiteral("saving the view fit"));
}

void QuranApp::showMessage(const QString &text)
{
    _banner->showMessage(text);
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
}

void QuranApp::layoutChildren()
{
    // The page fills the screen behind both bars, so showing or hiding a bar moves nothing.
    pager().setGeometry(rect());
    _topBar->setGeometry(0, 0, width(), TopBar::kHeight);
    _playerBar->setGeometry(0, height() - PlayerBar::kHeight, width(), PlayerBar::kHeight);
    _banner->place(PlayerBar::kHeight);
}

void QuranApp::addShortcut(const QKeySequence &keys, std::function<void()> action)
{
    auto *shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, std::move(action));
    _shortcuts.append(shortcut);
}

void QuranApp::setShortcutsEnabled(bool enabled)
{
    for (QShortcut *shortcut : std::as_const(_shortcuts))
        shortcut->setEnabled(enabled);
}

} // namespace lumara
