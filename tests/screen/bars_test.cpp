/*
 * Drives the assembled reader screen with taps, clicks and menu actions and checks what the top
 * bar, player bar and message banner show, down to colours and repainted areas. All tests but one
 * share a fixture holding a rig, which gives access to the app, its setting and state, and a fake
 * audio backend. Effects often reach the widgets only through the event loop, so they are awaited,
 * or the loop is settled, before they are read. The remaining test builds the app itself to give
 * it a player without sound.
 */
#include "screen_rig.h"
#include "tiny_book.h"

#include "reader/screen/bar_button.h"
#include "reader/screen/keyboard_shortcuts.h"
#include "reader/screen/message_banner.h"
#include "reader/screen/plain_message.h"
#include "reader/screen/play_pause_button.h"
#include "reader/screen/player_bar.h"
#include "reader/screen/popup_menu.h"
#include "reader/screen/range_button.h"
#include "reader/screen/repeat_button.h"
#include "reader/screen/top_bar.h"
#include "reader/platform/audio/unavailable_audio_backend.h"
#include "reader/platform/detached.h"

#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace lumara {
namespace {

// Points of the 400 x 800 screen: the page image covers y 100 .. 700.
const QPoint kBackground(200, 80); // between the top bar and the page
// At y 28 this is above the page image, and it is at the right end, far from the actions at the
// left, so the pixel is the bar's colour blended over the bare screen background.
const QPoint kTopBarOverBackground(390, 28);
const QPoint kPlayerBarOverPage(5, 772);

// Every paint a widget receives, as the rectangles it was asked to repaint.
class PaintRecorder : public QObject {
public:
    // The recorder is not parented to the widget. Qt drops the event filter when either object is
    // destroyed, so a recorder on the test's stack can go before the widget does.
    explicit PaintRecorder(QWidget *widget) { widget->installEventFilter(this); }
    QList<QRect> rects;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // rect() is the bounding rectangle of the repainted region, so two separate areas painted
        // in one event are recorded as one rectangle spanning both.
        if (event->type() == QEvent::Paint)
            rects.append(static_cast<QPaintEvent *>(event)->rect());
        return false;
    }
};

class BarsTest : public ::testing::Test {
protected:
    // Picks a reading by the exact text its menu action shows. A label that matches no action
    // changes nothing and raises no error, so callers check the effect themselves.
    void chooseReading(const QString &label)
    {
        for (QAction *action : rig.app->topBar()->readingMenu()->actions())
            if (action->text() == label)
                action->trigger();
        ScreenRig::settle();
    }

    ScreenRig rig;
};

TEST_F(BarsTest, ATapHidesBothBarsAndTheNextShowsThem)
{
    TopBar *top = rig.app->topBar();
    PlayerBar *bottom = rig.app->playerBar();
    ASSERT_TRUE(top->isVisible());
    ASSERT_TRUE(bottom->isVisible());
    // The page must keep this geometry while the bars come and go: they lie over it and take no
    // layout space from it.
    const QRect pageBefore = rig.pager().geometry();

    rig.tapPage();
    EXPECT_EVENTUALLY_FALSE(top->isVisible());
    EXPECT_EVENTUALLY_FALSE(bottom->isVisible());
    EXPECT_EQ(rig.pager().geometry(), pageBefore);

    rig.tapPage();
    EXPECT_EVENTUALLY_TRUE(top->isVisible());
    EXPECT_EVENTUALLY_TRUE(bottom->isVisible());
    EXPECT_EQ(rig.pager().geometry(), pageBefore);
}

// With ورش chosen the player bar is hidden, and taps must not bring it back: after two taps the
// top bar has gone and returned while the player bar stayed hidden.
TEST_F(BarsTest, InAnotherReadingATapTogglesOnlyTheTopBar)
{
    chooseReading(QStringLiteral("ورش"));
    EXPECT_TRUE(rig.app->topBar()->isVisible());
    EXPECT_FALSE(rig.app->playerBar()->isVisible());
    rig.tapPage();
    EXPECT_EVENTUALLY_FALSE(rig.app->topBar()->isVisible());
    EXPECT_FALSE(rig.app->playerBar()->isVisible());
    rig.tapPage();
    EXPECT_EVENTUALLY_TRUE(rig.app->topBar()->isVisible());
    EXPECT_FALSE(rig.app->playerBar()->isVisible());
}

struct ColourCase {
    const char *name;
    bool nightMode;
    QRgb background;         // the screen behind the page
    QRgb topBarOnBackground; // the bar's colour blended over the screen
    QRgb barOverWhite;       // the bar's colour blended over white
};

TEST_F(BarsTest, ColoursByDayAndAtNight)
{
    // 0x66000000 over 0xFFFFF2: 0.6 of each channel; 0xD9000000 over white: 0.15 of 255.
    const QList<ColourCase> cases = {
        {"day", false, 0xFFFFFFF2, qRgb(153, 153, 145), qRgb(153, 153, 153)},
        {"night", true, 0xFF000000, qRgb(0, 0, 0), qRgb(38, 38, 38)},
    };
    for (const ColourCase &c : cases) {
        // The button toggles the mode, so a click is right only when the wanted mode is not
        // already on.
        if (rig.setting.nightMode != c.nightMode) {
            QTest::mouseClick(rig.app->topBar()->nightModeButton(), Qt::LeftButton);
        }
        ASSERT_EQ(rig.setting.nightMode, c.nightMode);
        ScreenRig::settle(); // the screen repaints at the next turn of the event loop
        ASSERT_TRUE(rig.waitForPageImage());
        const QImage screen = rig.grab();
        EXPECT_EQ(screen.pixel(kBackground), c.background) << c.name;
        const QColor top = screen.pixelColor(kTopBarOverBackground);
        EXPECT_NEAR(top.red(), qRed(c.topBarOnBackground), 1) << c.name;
        EXPECT_NEAR(top.blue(), qBlue(c.topBarOnBackground), 1) << c.name;
        for (QWidget *bar : {static_cast<QWidget *>(rig.app->topBar()), static_cast<QWidget *>(rig.app->playerBar())}) {
            // Painting each bar alone over white takes the page and the screen out of the result,
            // so both bars can be compared with one value. By day 0.6 of 255 is 153; at night 0.15
            // of 255 is 38.25, expected as 38.
            const QColor painted = paintedOverWhite(bar, QPoint(2, 2));
            EXPECT_NEAR(painted.red(), qRed(c.barOverWhite), 1) << c.name;
        }
    }
}

TEST_F(BarsTest, NightModeTwiceRestoresEveryColour)
{
    ASSERT_TRUE(rig.waitForPageImage());
    const QImage before = rig.grab();
    for (int press = 0; press < 2; ++press) {
        QTest::mouseClick(rig.app->topBar()->nightModeButton(), Qt::LeftButton);
        ScreenRig::settle(); // the screen repaints at the next turn of the event loop
        ASSERT_TRUE(rig.waitForPageImage());
    }
    EXPECT_FALSE(rig.setting.nightMode);
    const QImage after = rig.grab();
    // The four points cover the screen background, both bars and the middle of the page image, so
    // a night colour left behind in one of them shows up as a difference.
    EXPECT_EQ(after.pixel(kBackground), before.pixel(kBackground));
    EXPECT_EQ(after.pixel(kTopBarOverBackground), before.pixel(kTopBarOverBackground));
    EXPECT_EQ(after.pixel(kPlayerBarOverPage), before.pixel(kPlayerBarOverPage));
    EXPECT_EQ(after.pixel(200, 400), before.pixel(200, 400));
}

TEST_F(BarsTest, ControlsAreInTheirRightToLeftOrderWithTheirTooltips)
{
    PlayerBar *bar = rig.app->playerBar();
    const QList<QWidget *> bottomRow = {bar->repeatButton(), bar->previousVerseButton(), bar->playPauseButton(),
                                        bar->stopButton(),   bar->nextVerseButton(),     bar->reciterButton(),
                                        bar->rangeButton()};
    for (int i = 1; i < bottomRow.size(); ++i)
        EXPECT_LT(bottomRow[i]->x(), bottomRow[i - 1]->x()) << "control " << i + 1;
    // The first control is the rightmost, so this is the midpoint between its right edge and the
    // last control's left edge. On the 400-wide screen it must be within 2 of 200.
    const int rowCentre = (bottomRow.first()->geometry().right() + bottomRow.last()->x()) / 2;
    EXPECT_NEAR(rowCentre, ScreenRig::kWidth / 2, 2);
    EXPECT_EQ(bar->previousVerseButton()->glyph(), Glyph::skipNext); // mirrored
    EXPECT_EQ(bar->nextVerseButton()->glyph(), Glyph::skipPrevious);
    EXPECT_EQ(bar->reciterButton()->toolTip(), QStringLiteral("القارئ"));
    // Every control with keys names them.
    const QList<ReaderCommand> bottomCommands = {ReaderCommand::repeatCount, ReaderCommand::previousVerse,
                                                 ReaderCommand::playPause, ReaderCommand::stopRecitation,
                                                 ReaderCommand::nextVerse};
    for (int i = 0; i < bottomCommands.size(); ++i)
        EXPECT_EQ(bottomRow[i]->toolTip(), shortcutToolTip(bottomCommands[i])) << "control " << i + 1;
    EXPECT_TRUE(bar->playPauseButton()->toolTip().contains(QStringLiteral("Space")));
    EXPECT_EQ(bar->reciterMenu()->entries().size(), 37);

    TopBar *top = rig.app->topBar();
    const QList<BarButton *> topRow = {top->nightModeButton(), top->readingButton(), top->goToPageButton(),
                                       top->chapterButton(), top->partButton()};
    for (int i = 1; i < topRow.size(); ++i)
        EXPECT_LT(topRow[i]->x(), topRow[i - 1]->x()) << "action " << i + 1;
    EXPECT_EQ(topRow.last()->x(), 0) << "the actions sit at the trailing (left) end";
    const QStringList tooltips = {shortcutToolTip(ReaderCommand::nightColours), QStringLiteral("القراءات"),
                                  shortcutToolTip(ReaderCommand::goToPage), QStringLiteral("السورة"),
                                  QStringLiteral("الجزء")};
    // The loop below compares the button with whatever shortcutToolTip returns, so this makes sure
    // that the text does name the keys.
    EXPECT_TRUE(tooltips[2].contains(QStringLiteral("Ctrl+G"))) << tooltips[2].toStdString();
    for (int i = 0; i < topRow.size(); ++i)
        EXPECT_EQ(topRow[i]->toolTip(), tooltips[i]) << "action " << i + 1;
    EXPECT_EQ(top->readingMenu()->actions().size(), 5);
    EXPECT_EQ(top->chapterMenu()->actions().size(), 114);
    EXPECT_EQ(top->partMenu()->actions().size(), 30);
    PopupMenu *chapters = top->chapterMenu();
    EXPECT_EQ(chapters->actionGeometry(chapters->actions().first()).height(), PopupMenu::kEntryHeight);
    EXPECT_EQ(chapters->actionGeometry(chapters->actions().last()).x(),
              chapters->actionGeometry(chapters->actions().first()).x())
        << "one scrolling column, not several";
}

TEST_F(BarsTest, TheRepeatBadgeAndThePlayButtonRepaintAloneWhenTheirValueChanges)
{
    ASSERT_TRUE(rig.waitForPageImage());
    // Repaints still due from loading the page must be over before the recorder starts, or they
    // would be counted against the button changes.
    ScreenRig::settle();
    PlayerBar *bar = rig.app->playerBar();
    RepeatButton *repeat = bar->repeatButton();
    PlayPauseButton *playPause = bar->playPauseButton();
    EXPECT_EQ(repeat->badgeText(), "1");
    EXPECT_EQ(playPause->glyph(), Glyph::play);

    // What the page repaints lies under the buttons (their translucent bar is drawn over
    // it again); the rest of the page is left alone.
    PaintRecorder page(&rig.pager());
    // Button geometry is relative to the bar; adding the bar's position gives the coordinates in
    // which the page's paint rectangles are compared.
    const QRegion buttons =
        QRegion(repeat->geometry().translated(bar->pos())).united(playPause->geometry().translated(bar->pos()));
    QTest::mouseClick(repeat, Qt::LeftButton);
    EXPECT_EVENTUALLY_EQ(rig.state.repetitionCount.value(), 2);
    EXPECT_EVENTUALLY_EQ(repeat->badgeText(), "2");

    // Set on the state directly, with no call to the player, so the glyph is shown to follow the
    // state's isPlaying.
    rig.state.isPlaying = true;
    EXPECT_EVENTUALLY_EQ(playPause->glyph(), Glyph::pause);
    rig.state.isPlaying = false;
    EXPECT_EVENTUALLY_EQ(playPause->glyph(), Glyph::play);
    ScreenRig::settle(); // the repaints those changes asked for

    for (const QRect &rect : page.rects)
        EXPECT_TRUE(buttons.contains(rect))
            << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

// One button both plays and pauses, depending on what the player is doing. The second click
// therefore has to wait until the first has reached the player and come back as the pause glyph.
TEST_F(BarsTest, ThePlayButtonFollowsThePlayer)
{
    PlayPauseButton *playPause = rig.app->playerBar()->playPauseButton();
    QTest::mouseClick(playPause, Qt::LeftButton);
    EXPECT_EVENTUALLY_TRUE(rig.player().playing());
    EXPECT_EVENTUALLY_EQ(playPause->glyph(), Glyph::pause);
    QTest::mouseClick(playPause, Qt::LeftButton);
    EXPECT_EVENTUALLY_FALSE(rig.player().playing());
    EXPECT_EVENTUALLY_EQ(playPause->glyph(), Glyph::play);
}

TEST_F(BarsTest, AFailedVerseShowsAMessageAndLeavesThePlayerStopped)
{
    QTest::mouseClick(rig.app->playerBar()->playPauseButton(), Qt::LeftButton);
    // The failure is meant to hit a verse that is playing, so the test ends here if playback never
    // begins.
    ASSERT_EVENTUALLY_TRUE(rig.player().playing());
    rig.fake->failCurrent(QStringLiteral("HTTP 404 Not Found"), PlaybackFailureKind::fileMissing);
    EXPECT_EVENTUALLY_FALSE(rig.player().playing());
    EXPECT_EVENTUALLY_FALSE(rig.state.isPlaying.value());
    EXPECT_EVENTUALLY_TRUE(rig.app->messageBanner()->isVisible());
    EXPECT_EQ(rig.app->messageBanner()->text(), plainSentence(FailureCause::fileMissing));
    EXPECT_EQ(rig.app->messageBanner()->details(), QStringLiteral("HTTP 404 Not Found"));
}

TEST_F(BarsTest, AnErrorNobodyAwaitedShowsAMessage)
{
    // This report carries no failure kind, so the banner uses the sentence for an unknown cause.
    // The details hold the second argument only; the first is not part of them.
    reportUnhandledError(QStringLiteral("page load"), QStringLiteral("db/7 cannot be read"));
    EXPECT_EVENTUALLY_TRUE(rig.app->messageBanner()->isVisible());
    EXPECT_EQ(rig.app->messageBanner()->text(), plainSentence(FailureCause::unknown));
    EXPECT_EQ(rig.app->messageBanner()->details(), QStringLiteral("db/7 cannot be read"));
}

// Built without the rig because the player must come from a different backend. The setting and
// state are declared before the app so that they outlive it. The failed play has to end as an
// ordinary message, with player and state stopped.
TEST(UnavailableSoundTest, PlayFailsWithAMessageAndTheReaderGoesOn)
{
    Setting setting;
    ReaderState state;
    const ReaderEnvironment environment {
        TinyBook::folder(), QStringLiteral("https://audio.test/"), [](const ReaderEnvironment &) {
            return std::make_unique<AudioPlayer>(
                std::make_unique<UnavailableAudioBackend>(QStringLiteral("no sound device")));
        }};
    QuranApp app(setting, state, environment);
    app.resize(ScreenRig::kWidth, ScreenRig::kHeight);
    app.show();
    ASSERT_TRUE(ScreenRig::waitFor([&] { return state.entryCount() == TinyBook::kEntriesPerPage; }));

    QTest::mouseClick(app.playerBar()->playPauseButton(), Qt::LeftButton);
    ASSERT_TRUE(ScreenRig::waitFor([&] { return app.messageBanner()->isVisible(); }));
    EXPECT_EQ(app.messageBanner()->text(), plainSentence(FailureCause::audioEngine));
    EXPECT_EQ(app.messageBanner()->details(), QStringLiteral("no sound device"));
    EXPECT_FALSE(app.appState().player().playing());
    EXPECT_FALSE(state.isPlaying.value());

    // Navigation still works after the failure: the action at index 2, the third part, opens page
    // 41.
    app.topBar()->partMenu()->actions().at(2)->trigger();
    EXPECT_EVENTUALLY_EQ(app.pager().currentPage(), 41);
}

TEST_F(BarsTest, AReadingChangeDuringRecitationStopsItAndHidesThePlayerBar)
{
    QTest::mouseClick(rig.app->playerBar()->playPauseButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY_TRUE(rig.player().playing());
    rig.fake->finishCurrent();
    rig.fake->finishCurrent();
    ASSERT_EVENTUALLY_EQ(rig.state.locationIndex.value(), 2);
    // Earlier loads are dropped here, so the load of item 2 found later can only come from the
    // reading change.
    rig.fake->clearRecords();

    chooseReading(QStringLiteral("ورش"));
    EXPECT_EQ(rig.setting.reading, "warsh");
    EXPECT_EVENTUALLY_EQ(rig.state.locationIndex.value(), -1);
    EXPECT_EVENTUALLY_FALSE(rig.player().playing());
    EXPECT_EVENTUALLY_TRUE(!rig.fake->commands().isEmpty() && rig.fake->commands().last().startsWith("load 2 "));
    // The highlight is gone (-1) but the player keeps item 2, so its place in the playlist
    // survives the reading change.
    EXPECT_EQ(rig.player().currentIndex(), 2);
    // Stopped, then back to the start of the verse it was on.
    const QStringList commands = rig.fake->commands();
    ASSERT_FALSE(commands.isEmpty());
    EXPECT_TRUE(commands.last().startsWith("load 2 ") && commands.last().endsWith(" paused"))
        << commands.join(" | ").toStdString();
    EXPECT_TRUE(rig.app->topBar()->isVisible());
    EXPECT_FALSE(rig.app->playerBar()->isVisible());
    // readingPending is set while ورش is chosen and has to clear after the return to حفص, which
    // also brings back the player bar and a page of 24 entries.
    EXPECT_TRUE(rig.setting.readingPending);

    chooseReading(QStringLiteral("حفص"));
    EXPECT_EVENTUALLY_TRUE(rig.app->playerBar()->isVisible());
    EXPECT_TRUE(ScreenRig::waitFor([this] { return !rig.setting.readingPending; }));
    EXPECT_TRUE(ScreenRig::waitFor([this] { return rig.state.entryCount() == 24; }));
}

} // namespace
} // namespace lumara
