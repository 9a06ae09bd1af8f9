// The speed of recitation on the reader screen: its keys and the player bar's menu step it
// within 0.5..2, the bar shows it when it is not the recorded one, and it is kept for the next
// start.
#include "screen_rig.h"

#include "reader/platform/preference_keys.h"
#include "reader/platform/preferences_store.h"
#include "reader/screen/playback_speed.h"
#include "reader/screen/player_bar.h"
#include "reader/screen/popup_menu.h"
#include "reader/screen/speed_button.h"
#include "reader/screen/speed_control.h"

#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

namespace lumara {
namespace {

TEST(PlaybackSpeedTest, StepsStayOnTheGridAndWithinTheLimits)
{
    struct Case {
        double from;
        int steps;
        double expected;
    };
    // A speed off the grid goes to the nearest multiple of 0.05 before it steps: 1.37 counts as
    // 1.35, so up gives 1.4 and down 1.3. Results are then held within the limits: 1.0 plus 29
    // steps would be 2.45 and becomes 2.0.
    const Case cases[] = {
        {1.0, 1, 1.05},  {1.0, -1, 0.95}, {1.0, 29, 2.0}, {0.55, -3, 0.5}, {1.37, 1, 1.4},
        {1.37, -1, 1.3}, {2.0, 1, 2.0},   {0.5, -1, 0.5}, {1.45, 0, 1.45},
    };
    for (const Case &c : cases)
        EXPECT_EQ(steppedSpeed(c.from, c.steps), c.expected) << c.from << " by " << c.steps;
    // Twenty steps up and twenty down land where they started.
    double speed = 0.5;
    // From 0.5 to 2.0 is 1.5 / 0.05 = 30 steps, so the climb ends right at the limit. The exact
    // comparison afterwards would show any rounding error that added up on the way.
    for (int i = 0; i < 30; ++i)
        speed = steppedSpeed(speed, +1);
    for (int i = 0; i < 30; ++i)
        speed = steppedSpeed(speed, -1);
    EXPECT_EQ(speed, 0.5);
    const QList<double> offered = offeredSpeeds();
    // Thirty steps make 31 values with both ends, and the value at index 10 is 0.5 + 10 * 0.05 =
    // 1.0.
    ASSERT_EQ(offered.size(), 31);
    EXPECT_EQ(offered.first(), 0.5);
    EXPECT_EQ(offered.last(), 2.0);
    EXPECT_EQ(offered[10], 1.0);
}

TEST(PlaybackSpeedTest, TheSpeedIsWrittenInTheInterfacesDigits)
{
    // The default locale belongs to the whole process, so it is kept here and put back at the end
    // for the other tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Arabic));
    EXPECT_EQ(speedText(0.5), QString::fromUtf16(u"٠٫٥×"));
    EXPECT_EQ(speedText(1.25), QString::fromUtf16(u"١٫٢٥×"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(speedText(1.05), QStringLiteral("1.05×"));
    EXPECT_EQ(speedText(2.0), QStringLiteral("2×"));
    QLocale::setDefault(before);
}

TEST(SpeedTest, TheKeysStepTheSpeedAndTheBarShowsItWhenItIsNotOne)
{
    ScreenRig rig(5);
    SpeedButton *button = rig.app->playerBar()->speedButton();
    EXPECT_TRUE(button->speedShown().isEmpty());
    struct Step {
        Qt::Key key;
        int times;
        double speed;
    };
    // Each row goes on from the speed of the row before: 1.0 up three steps is 1.15, down one is
    // 1.1. The rows of 40 presses run into the limits and must stay there.
    const Step steps[] = {
        {Qt::Key_BracketRight, 3, 1.15}, {Qt::Key_BracketLeft, 1, 1.1},  {Qt::Key_BracketRight, 40, 2.0},
        {Qt::Key_Backslash, 1, 1.0},     {Qt::Key_BracketLeft, 40, 0.5},
    };
    for (const Step &step : steps) {
        for (int i = 0; i < step.times; ++i)
            QTest::keyClick(rig.app.get(), step.key);
        // The speed reaches the fake later than the key press, hence the wait.
        EXPECT_EVENTUALLY_EQ(rig.fake->speed(), step.speed);
        EXPECT_EQ(rig.player().speed(), step.speed);
        EXPECT_EVENTUALLY_EQ(button->speedShown(), isNormalSpeed(step.speed) ? QString() : speedText(step.speed));
    }
}

TEST(SpeedTest, TheBarsMenuOffersEverySpeedWithTheCurrentOneMarked)
{
    ScreenRig rig(5);
    SpeedButton *button = rig.app->playerBar()->speedButton();
    PopupMenu *menu = button->menu();
    ASSERT_EQ(menu->entries().size(), 31);
    EXPECT_EQ(menu->entries().first().name, speedText(0.5));
    EXPECT_EQ(menu->entries().last().name, speedText(2.0));
    // Choosing is done by emitting the menu's signal with the entry's name, so the menu need not
    // be opened.
    emit menu->chosen(speedText(1.5));
    EXPECT_EVENTUALLY_EQ(rig.fake->speed(), 1.5);
    EXPECT_EVENTUALLY_EQ(button->speedShown(), speedText(1.5));
    // Sent by hand, as the menu is not really shown; the marks are read after it and must name the
    // current speed alone.
    emit menu->aboutToShow();
    EXPECT_EQ(menu->markedNames(), QStringList {speedText(1.5)});
}

TEST(SpeedTest, TheSpeedIsKeptAndTheNextStartRestoresIt)
{
    ScreenRig rig(5);
    rig.app->speedControl().choose(1.25);
    // Kept as a whole percentage: 1.25 is stored as 125. A store newly opened on the file shows
    // that the value was written there.
    EXPECT_EVENTUALLY_EQ(PreferencesStore(rig.preferences.file()).intValue(QString(preferences::kRecitationSpeed)),
                         std::optional<std::int64_t>(125));

    // What the next start finds: a kept speed is given to the player; a value that is no
    // number leaves the recorded speed.
    struct Case {
        QString kept;
        double speed;
    };
    // 75 is read as 0.75, and 900 would be 9.0 but is held at the limit of 2.0.
    const Case cases[] = {{QStringLiteral("75"), 0.75}, {QStringLiteral("fast"), 1.0}, {QStringLiteral("900"), 2.0}};
    for (const Case &c : cases) {
        ScreenRig::settle();
        // Back to 1.0 first, so the speed of the previous case cannot be taken for a restored one.
        awaitTask(rig.player().setSpeed(1.0));
        awaitTask(PreferencesStore::saveText(QString(preferences::kRecitationSpeed), c.kept));
        // Constructing the control is what starts the restoring.
        const SpeedControl restored(rig.player());
        EXPECT_EVENTUALLY_EQ(rig.player().speed(), c.speed) << c.kept.toStdString();
        // Looks again once all is quiet: for "fast" the speed is 1.0 from the outset, so the first
        // look could pass before the kept value was even read.
        ScreenRig::settle();
        EXPECT_EQ(rig.player().speed(), c.speed) << c.kept.toStdString();
    }
}

} // namespace
} // namespace lumara
