#include "reader/screen/quran_app.h"

#include "reader/recitation/long_press.h"
#include "reader/pages/quran_page_view.h"
#include "reader/platform/audio/audio_player.h"
#include "reader/platform/detached.h"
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

QuranApp::QuranApp(Setting &setting, ReaderState &state, const ReaderEnvironment &environment, QWidget *parent)
    : QWidget(parent), setting_(setting), readerState_(state),
      state_(std::make_unique<QuranAppState>(setting, state, environment, this)),
      topBar_(new TopBar(this)),
      playerBar_(new PlayerBar(state, ReciterCatalogue::builtIn().displayNames(), this)),
      banner_(new MessageBanner(this)),
      topBarWatcher_([this] { topBar_->setVisible(state_->barsVisible); }),
      playerBarWatcher_([this] { playerBar_->setVisible(state_->playerBarVisible); }),
      screenRebuild_([this] { rebuild(); })
{
    setLayoutDirection(Qt::RightToLeft);
    setFocusPolicy(Qt::StrongFocus);
    topBarWatcher_.watch(state_->barsVisible);
    playerBarWatcher_.watch(state_->playerBarVisible);
    applyColours();

    QuranPageView *view = &state_->pager();
    connect(view, &QuranPageView::tapped, this, &QuranApp::toggleBars);
    connect(view, &QuranPageView::longPressed, this, [this](QPointF position) {
        runDetached(handleLongPress(setting_, readerState_, state_->recitation(), position),
                    QStringLiteral("long press"));
    });

    connect(topBar_, &TopBar::nightModePressed, this, &QuranApp::toggleNightMode);
    connect(topBar_, &TopBar::readingChosen, this, &QuranApp::chooseReading);
    connect(topBar_, &TopBar::goToPagePressed, this, &QuranApp::openGoToPage);
    connect(topBar_, &TopBar::chapterChosen, this, &QuranApp::chooseChapter);
    connect(topBar_, &TopBar::partChosen, this, &QuranApp::choosePart);

    Recitation &recitation = state_->recitation();
    connect(playerBar_, &PlayerBar::repeatPressed, this, [&recitation] {
        runDetached(recitation.repetitionStep(), QStringLiteral("repetition step"));
    });
    connect(playerBar_, &PlayerBar::previousVersePressed, this, [&recitation] { recitation.previousVerse(); });
    connect(playerBar_, &PlayerBar::playPausePressed, this, [&recitation] { recitation.playPause(); });
    connect(playerBar_, &PlayerBar::stopPressed, this, [&recitation] {
        runDetached(recitation.stop(), QStringLiteral("stop"));
    });
    connect(playerBar_, &PlayerBar::nextVersePressed, this, [&recitation] { recitation.nextVerse(); });
    connect(playerBar_, &PlayerBar::reciterChosen, this, [&recitation](const QString &name) {
        runDetached(recitation.chooseReciter(name), QStringLiteral("reciter choice"));
    });

    // A failed verse (server unreachable, missing file, certificate refused) has already
    // stopped the player; the user is told why there is no sound.
    audioErrors_ = state_->player().onPlaybackEvent([](PlaybackEvent) {}, [this](PlaybackError error) {
        showMessage(QStringLiteral("تعذّر تشغيل التلاوة\n%1").arg(error.cause));
    });
    setUnhandledErrorListener([this](const QString &operation, const QString &error) {
        showMessage(QStringLiteral("حدث خطأ (%1)\n%2").arg(operation, error));
    });

    addShortcut(QKeySequence(Qt::Key_Left), [this] { pager().animateToNextPage(); });
    addShortcut(QKeySequence(Qt::Key_PageDown), [this] { pager().animateToNextPage(); });
    addShortcut(QKeySequence(Qt::Key_Right), [this] { pager().animateToPreviousPage(); });
    addShortcut(QKeySequence(Qt::Key_PageUp), [this] { pager().animateToPreviousPage(); });
    addShortcut(QKeySequence(Qt::Key_Home), [this] { goToPageIndex(0); });
    addShortcut(QKeySequence(Qt::Key_End), [this] { goToPageIndex(kLastPageIndex); });
    addShortcut(QKeySequence(Qt::Key_Space), [this] {
        if (setting_.isHafs())
            state_->recitation().playPause();
    });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), [this] { openGoToPage(); });
}

QuranApp::~QuranApp()
{
    setUnhandledErrorListener({});
    audioErrors_.reset();
    delete dialog_;
    state_.reset();
}

QuranPageView &QuranApp::pager() const
{
    return state_->pager();
}

void QuranApp::toggleBars()
{
    state_->barsVisible = !state_->barsVisible;
    state_->playerBarVisible = setting_.isHafs() && state_->barsVisible;
}

void QuranApp::toggleNightMode()
{
    setting_.nightMode = !setting_.nightMode;
    screenRebuild_.markNeedsRebuild();
}

void QuranApp::chooseReading(const QString &label)
{
    const int row = readingRowByLabel(label);
    if (row < 0)
        return;
    setting_.qiraat = readingTable()[row].id.toString();
    setting_.qiraatPending = true;
    readerState_.locationIndex = -1;
    AudioPlayer &player = state_->player();
    if (player.playing()) {
        runDetached(player.stop(), QStringLiteral("stop"));
        runDetached(player.seekToCurrentStart(), QStringLiteral("seek"));
    }
    state_->playerBarVisible = row == 0 && state_->barsVisible;
    screenRebuild_.markNeedsRebuild();
}

void QuranApp::chooseChapter(const QString &name)
{
    const int row = chapterRowByName(name);
    if (row < 0)
        return;
    const int pageIndex = chapterTable()[row].startPage - 1;
    const bool pageShown = pageIndex == setting_.page;
    setting_.page = pageIndex;
    setting_.suraIndex = row;
    // The chapter opens on the page already shown: no page change would come to align
    // recitation with it, so the alignment runs now.
    if (pageShown)
        runDetached(state_->pageChangeHandler().pageChangedAndAligned(pageIndex), QStringLiteral("page change"));
    else
        state_->jumpTo(pageIndex);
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
    setting_.page = pageIndex;
    state_->jumpTo(pageIndex);
}

void QuranApp::openGoToPage()
{
    if (dialog_)
        return;
    dialog_ = new GoToPageDialog(state_->pageText, this);
    connect(dialog_, &GoToPageDialog::textEdited, this, [this](const QString &text) { state_->pageText = text; });
    connect(dialog_, &GoToPageDialog::submitted, this, &QuranApp::goTo);
    connect(dialog_, &GoToPageDialog::dismissed, this, &QuranApp::closeGoToPage);
    setShortcutsEnabled(false);
    dialog_->show();
}

void QuranApp::goTo()
{
    const QString text = state_->pageText;
    if (!text.isEmpty()) {
        bool parsed = false;
        const qlonglong number = text.toLongLong(&parsed);
        // A number that does not parse or lies outside the book is ignored.
        if (parsed && number >= 1 && number <= kPageCount)
            goToPageIndex(int(number - 1));
    }
    closeGoToPage();
    state_->pageText.clear();
}

void QuranApp::closeGoToPage()
{
    if (!dialog_)
        return;
    dialog_->hide();
    dialog_->deleteLater();
    dialog_ = nullptr;
    setShortcutsEnabled(true);
    setFocus();
}

void QuranApp::showMessage(const QString &text)
{
    banner_->showMessage(text);
}

void QuranApp::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), screenColors(setting_.nightMode).background);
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
    const ScreenColors colours = screenColors(setting_.nightMode);
    topBar_->setBackground(colours.bar);
    playerBar_->setBackground(colours.bar);
}

void QuranApp::layoutChildren()
{
    // The page fills the screen behind both bars, so showing or hiding a bar moves nothing.
    pager().setGeometry(rect());
    topBar_->setGeometry(0, 0, width(), TopBar::kHeight);
    playerBar_->setGeometry(0, height() - PlayerBar::kHeight, width(), PlayerBar::kHeight);
    banner_->place(PlayerBar::kHeight);
}

void QuranApp::addShortcut(const QKeySequence &keys, std::function<void()> action)
{
    auto *shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, std::move(action));
    shortcuts_.append(shortcut);
}

void QuranApp::setShortcutsEnabled(bool enabled)
{
    for (QShortcut *shortcut : std::as_const(shortcuts_))
        shortcut->setEnabled(enabled);
}

} // namespace lumara
