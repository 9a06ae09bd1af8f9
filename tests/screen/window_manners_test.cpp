#include "screen_rig.h"

#include "reader/screen/bar_button.h"
#include "reader/screen/bar_icons.h"
#include "reader/screen/player_bar.h"
#include "reader/screen/popup_menu.h"
#include "reader/screen/top_bar.h"
#include "reader/start/window_geometry_keeper.h"
#include "reader/start/window_placement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QMainWindow>
#include <QPainter>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace lumara {
namespace {

// A window kept by WindowGeometryKeeper, with preferences in a temporary file, as each start of
// the program would make it.
class WindowGeometryTest : public ::testing::Test {
protected:
    static constexpr QSize kGivenSize {400, 300};

    std::unique_ptr<QWidget> start()
    {
        PreferencesStore::resetShared();
        auto window = std::make_unique<QWidget>();
        window->resize(kGivenSize);
        new WindowGeometryKeeper(*window);
        return window;
    }

    QVariant stored() const { return QSettings(preferences.file(), QSettings::IniFormat).value("window/geometry"); }

    void store(const QString &value)
    {
        QSettings settings(preferences.file(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("window/geometry"), value);
        settings.sync();
    }

    testing::TemporaryPreferences preferences;
};

TEST_F(WindowGeometryTest, TheSizeAndPlaceAtCloseComeBackAtTheNextStart)
{
    const QRect placed(130, 40, 510, 520);
    {
        std::unique_ptr<QWidget> window = start();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->setGeometry(placed);
        ASSERT_TRUE(ScreenRig::waitFor([&] { return window->geometry() == placed; }));
        window->close();
    }
    ASSERT_TRUE(stored().isValid());
    // Only the window's own key is written: the reader's settings are not among what it keeps.
    EXPECT_EQ(QSettings(preferences.file(), QSettings::IniFormat).allKeys(), QStringList {"window/geometry"});

    std::unique_ptr<QWidget> next = start();
    EXPECT_EQ(next->size(), placed.size()) << "before it is shown";
    next->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(next.get()));
    EXPECT_EQ(next->geometry(), placed);
}

// Saved on a larger monitor, or on one no longer there: the window opens inside this screen's
// free area (the offscreen screen, 800 x 600).
TEST_F(WindowGeometryTest, ASavedWindowLargerThanTheScreenOrOffItComesOntoIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char *name;
        QRect saved;
    } cases[] = {
        {"larger than the screen", QRect(100, 50, 1800, 1400)},
        {"on a screen to the right that is gone", QRect(2600, 200, 500, 400)},
        {"above every screen", QRect(100, -900, 500, 400)},
    };
    for (const auto &c : cases) {
        QWidget saver;
        saver.setGeometry(c.saved);
        store(QString::fromLatin1(saver.saveGeometry().toBase64()));
        std::unique_ptr<QWidget> window = start();
        ASSERT_TRUE(ScreenRig::waitFor([&] { return window->size() != kGivenSize; })) << c.name;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get())) << c.name;
        // The frame's place and the window's size (the platform may add a frame around it).
        const QRect shown(window->pos(), window->size());
        EXPECT_TRUE(screen.contains(shown))
            << c.name << ": " << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        EXPECT_EQ(window->size(), c.saved.size().boundedTo(screen.size())) << c.name;
    }
}

TEST(WindowPlacementTest, FirstStartSizeIsAPageNinetyPercentOfTheFreeHeight)
{
    const struct {
        QSize available;
        QSize size;
    } cases[] = {
        {{800, 600}, {333, 540}},
        {{1920, 1040}, {578, 936}},
        {{960, 510}, {283, 459}},  // 1920 x 1080 at scale 2, less a panel
        {{300, 1000}, {300, 900}}, // narrower than a page: the free width
    };
    for (const auto &c : cases)
        EXPECT_EQ(firstStartSize(c.available), c.size) << c.available.width() << "x" << c.available.height();
}

TEST(WindowPlacementTest, AFrameComesOntoTheScreenItIsOnOrTheNearest)
{
    const QRect left(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1280, 1024);
    const struct {
        const char *name;
        QRect frame;
        QRect placed;
    } cases[] = {
        {"inside stays", QRect(100, 100, 600, 900), QRect(100, 100, 600, 900)},
        {"inside the second screen stays", QRect(2000, 50, 500, 800), QRect(2000, 50, 500, 800)},
        {"too tall for the second screen", QRect(2000, 50, 500, 1300), QRect(2000, 0, 500, 1024)},
        {"off the right end", QRect(3600, 100, 500, 800), QRect(2700, 100, 500, 800)},
        {"above both", QRect(300, -2000, 500, 800), QRect(300, 0, 500, 800)},
        {"across the edge, mostly on the first", QRect(1700, 100, 400, 600), QRect(1520, 100, 400, 600)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(placedOnScreens(c.frame, {left, right}), c.placed) << c.name;
}

TEST_F(WindowGeometryTest, AMoveIsSavedOnceTheWindowStaysStill)
{
    std::unique_ptr<QWidget> window = start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->setGeometry(QRect(200, 150, 450, 650));
    ASSERT_TRUE(ScreenRig::waitFor([&] { return stored().isValid(); }));

    QWidget probe;
    ASSERT_TRUE(probe.restoreGeometry(QByteArray::fromBase64(stored().toString().toLatin1())));
    EXPECT_EQ(probe.geometry(), QRect(200, 150, 450, 650));
}

TEST_F(WindowGeometryTest, AStoredValueTheWindowCannotUseIsIgnored)
{
    QWidget other;
    other.setGeometry(50, 60, 700, 800);
    const QByteArray valid = other.saveGeometry();
    const QList<QPair<const char *, QString>> junk = {
        {"empty", QString()},
        {"not base64", QStringLiteral("!!! not a geometry ???")},
        {"base64 of text", QString::fromLatin1(QByteArray("a window").toBase64())},
        {"cut short", QString::fromLatin1(valid.left(valid.size() / 2).toBase64())},
        {"a number", QStringLiteral("42")},
    };
    for (const auto &[name, value] : junk) {
        store(value);
        std::unique_ptr<QWidget> window = start();
        EXPECT_EQ(window->size(), kGivenSize) << name;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get())) << name;
        EXPECT_EQ(window->size(), kGivenSize) << name;
    }
}

// The screen as the main window's content, as the program shows it.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setCentralWidget(rig.app.get());
        window.resize(600, 900);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override { window.takeCentralWidget(); }

    ScreenRig rig {5};
    QMainWindow window;
};

TEST_F(MainWindowTest, AtItsSmallestTheWindowHoldsBothBarsWhole)
{
    window.resize(60, 60);
    ASSERT_TRUE(ScreenRig::waitFor([&] { return window.size() == window.minimumSize(); }));
    ScreenRig::settle();
    QuranApp &app = *rig.app;
    EXPECT_GE(app.width(), app.minimumSizeHint().width());
    EXPECT_GE(app.height(), app.minimumSizeHint().height());
    for (QWidget *bar : {static_cast<QWidget *>(app.topBar()), static_cast<QWidget *>(app.playerBar())}) {
        EXPECT_EQ(bar->width(), app.width());
        QList<BarButton *> controls = bar->findChildren<BarButton *>();
        ASSERT_FALSE(controls.isEmpty());
        std::sort(controls.begin(), controls.end(), [](BarButton *a, BarButton *b) { return a->x() < b->x(); });
        for (int i = 0; i < controls.size(); ++i) {
            EXPECT_EQ(controls[i]->size(), QSize(BarButton::kSize, BarButton::kSize));
            EXPECT_TRUE(bar->rect().contains(controls[i]->geometry())) << "control " << i;
            if (i > 0) {
                EXPECT_GE(controls[i]->x(), controls[i - 1]->geometry().right() + 1) << "control " << i;
            }
        }
    }
    // No wider than the wider bar needs: its row spans the window.
    const QList<QToolButton *> row = app.playerBar()->findChildren<QToolButton *>();
    int left = app.width();
    int right = 0;
    for (QToolButton *control : row) {
        left = std::min(left, control->x());
        right = std::max(right, control->geometry().right() + 1);
    }
    EXPECT_LE(app.width() - (right - left), 1);
    EXPECT_GT(app.height() - TopBar::kHeight - PlayerBar::kHeight, 0);
}

// A menu held the pointer while it left the button: when the menu has closed, the button shows
// no hover disc.
TEST(BarButtonTest, NoHoverStaysAfterAMenuCloses)
{
    ScreenRig rig(5);
    BarButton *button = rig.app->topBar()->chapterButton();
    const QImage plain = button->grab().toImage();
    QTest::mouseMove(button, button->rect().center());
    ASSERT_TRUE(ScreenRig::waitFor([&] { return button->grab().toImage() != plain; })) << "no hover disc to begin with";

    QMenu *menu = rig.app->topBar()->chapterMenu();
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &rig] {
        QTimer::singleShot(0, menu, [menu, &rig] {
            QCursor::setPos(rig.app->mapToGlobal(QPoint(ScreenRig::kWidth / 2, ScreenRig::kHeight / 2)));
            menu->close();
        });
    });
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ScreenRig::settle();
    // On X11 the toolkit's record that the pointer is over the button outlasts the menu, which
    // held the pointer when it left; the offscreen platform clears it. Made stale here as X11
    // leaves it.
    button->setAttribute(Qt::WA_UnderMouse, true);
    EXPECT_FALSE(button->hovered());
    EXPECT_EQ(button->grab().toImage(), plain);
}

// Each glyph drawn at scale 2 and brought down to scale 1 is the glyph drawn at scale 1.
TEST(BarIconsTest, EveryGlyphIsTheSameAtScaleOneAndTwo)
{
    // Whatever icon theme the desktop has: none of its icons, drawn at other sizes, takes the
    // place of a glyph.
    const QString theme = QIcon::themeName();
    QIcon::setThemeName(QStringLiteral("breeze"));
    const auto restoreTheme = qScopeGuard([&] { QIcon::setThemeName(theme); });
    for (int g = int(Glyph::repeat); g <= int(Glyph::fitPage); ++g) {
        const QIcon icon = glyphIcon(Glyph(g), Qt::white);
        QImage one(24, 24, QImage::Format_ARGB32_Premultiplied);
        one.fill(Qt::transparent);
        {
            QPainter painter(&one);
            icon.paint(&painter, QRect(0, 0, 24, 24));
        }
        QImage two(48, 48, QImage::Format_ARGB32_Premultiplied);
        two.fill(Qt::transparent);
        two.setDevicePixelRatio(2);
        {
            QPainter painter(&two);
            icon.paint(&painter, QRect(0, 0, 24, 24));
        }
        // Drawn at twice the pixels, not a scale-1 bitmap blown up.
        EXPECT_EQ(icon.pixmap(QSize(24, 24), 2.0).size(), QSize(48, 48)) << "glyph " << g;
        QImage down = two.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        down.setDevicePixelRatio(1);
        long difference = 0;
        int inked = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                difference += std::abs(qAlpha(one.pixel(x, y)) - qAlpha(down.pixel(x, y)));
                inked += qAlpha(one.pixel(x, y)) > 128;
            }
        EXPECT_GT(inked, 10) << "glyph " << g << " is drawn";
        // Edges fall on pixels a little differently; another glyph differs by tens.
        EXPECT_LT(difference / (24.0 * 24.0), 3.0) << "glyph " << g;
    }
}

} // namespace
} // namespace lumara
