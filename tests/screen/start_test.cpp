#include "screen_rig.h"
#include "tiny_book.h"

#include "slow_audio_backend.h"
#include "support/temporary_preferences.h"
#include "support/wait_for.h"

#include "reader/platform/preferences_store.h"
#include "reader/recitation/audio_address.h"
#include "reader/screen/bar_button.h"
#include "reader/screen/message_banner.h"
#include "reader/screen/popup_menu.h"
#include "reader/screen/top_bar.h"
#include "reader/start/saved_page.h"
#include "reader/start/reader_root.h"
#include "reader/start/start_view.h"
#include "reader/platform/detached.h"
#include "reader/screen/player_bar.h"
#include "reader/screen/repeat_button.h"

#include <QCoro/QCoroTask>
#include <QSettings>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace lumara {
namespace {

// Preferences in a temporary file, as a new process would find them.
class StartTest : public ::testing::Test {
protected:
    QString file() const { return preferences.file(); }

    // Drops the shared store after writing, so that the next read meets the file as it now is. An
    // invalid variant writes no key but leaves an earlier one in place; the tables below therefore
    // remove the file before each row.
    void store(const QVariant &page)
    {
        QSettings settings(file(), QSettings::IniFormat);
        if (page.isValid())
            settings.setValue(QStringLiteral("page"), page);
        settings.sync();
        PreferencesStore::resetShared();
    }

    // Opens the file anew at each call, so it can be polled while a save is under way. An absent
    // key gives nullopt, which keeps it apart from page 0; text that is no number would read as 0.
    std::optional<qlonglong> stored() const
    {
        const QVariant value = QSettings(file(), QSettings::IniFormat).value(QStringLiteral("page"));
        return value.isValid() ? std::optional<qlonglong>(value.toLongLong()) : std::nullopt;
    }

    // A new start on the tiny book with the fake sound engine (or the one whose queue edits
    // take a moment); waits for the reader.
    std::unique_ptr<StartView> start(bool slowEngine = false)
    {
        PreferencesStore::resetShared();
        ReaderEnvironment environment;
        environment.assetsFolder = TinyBook::folder();
        environment.audioBase = QStringLiteral("https://audio.test/");
        environment.createPlayer = [slowEngine](const ReaderEnvironment &) {
            std::unique_ptr<AudioBackend> engine;
            if (slowEngine)
                engine = std::make_unique<SlowAudioBackend>();
            else
                engine = std::make_unique<FakeAudioBackend>();
            return std::make_unique<AudioPlayer>(std::move(engine));
        };
        auto view = std::make_unique<StartView>(environment);
        view->resize(ScreenRig::kWidth, ScreenRig::kHeight);
        view->show();
        // EXPECT, because the ASSERT macros cannot be used in a function that returns a value.
        // After a failed wait the view is still returned, with a null root().
        EXPECT_TRUE(ScreenRig::waitFor([&] { return view->root() != nullptr; }));
        ScreenRig::settle();
        return view;
    }

    testing::TemporaryPreferences preferences;
};

// The audio server is chosen at start from LUMARA_AUDIO_BASE; a refused value is said on the
// screen, once, naming the server used instead.
TEST_F(StartTest, ARefusedAudioServerSettingIsSaidOnTheScreen)
{
    // The two addresses differ in scheme alone: http is to be refused with a banner, https taken
    // without one. audioBase stays unset below, unlike in start(), so that the variable decides.
    for (const bool refused : {true, false}) {
        const QByteArray configured = refused ? "http://mirror.example/" : "https://mirror.example/";
        qputenv("LUMARA_AUDIO_BASE", configured);
        PreferencesStore::resetShared();
        ReaderEnvironment environment;
        environment.assetsFolder = TinyBook::folder();
        environment.createPlayer = [](const ReaderEnvironment &) {
            return std::make_unique<AudioPlayer>(std::make_unique<FakeAudioBackend>());
        };
        StartView view(environment);
        view.resize(ScreenRig::kWidth, ScreenRig::kHeight);
        view.show();
        ASSERT_TRUE(ScreenRig::waitFor([&] { return view.root() != nullptr; }));
        ScreenRig::settle();
        qunsetenv("LUMARA_AUDIO_BASE");
        const MessageBanner *banner = view.root()->app().messageBanner();
        EXPECT_EQ(banner->isVisible(), refused) << banner->text().toStdString();
        if (refused) {
            EXPECT_TRUE(banner->text().contains(QString::fromLatin1(configured)));
            EXPECT_TRUE(banner->text().contains(QString::fromLatin1(kDefaultAudioBase)));
        }
    }
}

struct SavedPageCase {
    const char *name;
    QVariant stored;
    std::optional<std::int64_t> expected; // nullopt: savedPage fails
};

TEST_F(StartTest, GetPageReadsTheSavedIndex)
{
    // Numbers outside 0 to 603 are pulled to the nearer end (700 gives 603, -3 gives 0), while
    // text that is no integer makes savedPage() throw rather than pass for page 0.
    const QList<SavedPageCase> cases = {
        {"nothing stored", QVariant(), 0},
        {"page index 40", 40, 40},
        {"the last page", 603, 603},
        {"beyond the last page is clamped", 700, 603},
        {"below the first page is clamped", -3, 0},
        {"not an integer", QStringLiteral("abc"), std::nullopt},
    };
    for (const SavedPageCase &c : cases) {
        QFile::remove(file());
        store(c.stored);
        if (c.expected) {
            EXPECT_EQ(awaitTask(savedPage()), *c.expected) << c.name;
        } else {
            EXPECT_ANY_THROW(awaitTask(savedPage())) << c.name;
        }
    }
}

TEST_F(StartTest, TheVerseCacheSizeComesFromThePreferencesWithinItsRange)
{
    constexpr qint64 megabyte = 1024 * 1024;
    // The range takes in a terabyte itself, 1048576 megabytes. A number outside it is not clamped,
    // as a page index is, but gives way to the default of 500, as text does.
    const struct {
        const char *name;
        QVariant stored;
        qint64 expectedBytes;
    } cases[] = {
        {"nothing stored", QVariant(), 500 * megabyte},
        {"fifty megabytes", 50, 50 * megabyte},
        {"a terabyte", 1024 * 1024, 1024 * 1024 * megabyte},
        {"zero", 0, 500 * megabyte},
        {"negative", -20, 500 * megabyte},
        {"beyond a terabyte", 2 * 1024 * 1024, 500 * megabyte},
        {"not a number", QStringLiteral("lots"), 500 * megabyte},
    };
    for (const auto &c : cases) {
        QFile::remove(file());
        QSettings settings(file(), QSettings::IniFormat);
        if (c.stored.isValid())
            settings.setValue(QStringLiteral("audio/cacheMegabytes"), c.stored);
        settings.sync();
        PreferencesStore::resetShared();
        EXPECT_EQ(awaitTask(configuredVerseCacheBytes()), c.expectedBytes) << c.name;
    }
}

// savedPage() throws for this value, as the table above shows; the start has to absorb that and
// still build a reader.
TEST_F(StartTest, AnUnreadableSavedPageOpensTheFirstPage)
{
    store(QStringLiteral("abc"));
    const auto view = start();
    EXPECT_EQ(view->root()->setting().page, 0);
    EXPECT_EQ(view->root()->app().pager().currentPage(), 0);
}

TEST_F(StartTest, APageChangeIsSavedAndRestoredAloneAtTheNextStart)
{
    {
        const auto view = start();
        ReaderRoot *root = view->root();
        EXPECT_EQ(root->layoutDirection(), Qt::RightToLeft);
        EXPECT_EQ(root->setting().page, 0);
        EXPECT_EQ(root->readerState().entryCount(), TinyBook::kEntriesPerPage);

        // Night mode and the reading are changed along with the page, so that the second start can
        // show the page coming back while the other two return to their defaults.
        TopBar *top = root->app().topBar();
        top->partMenu()->actions().at(1)->trigger();
        top->nightModeButton()->click();
        top->readingMenu()->actions().at(2)->trigger();
        EXPECT_TRUE(ScreenRig::waitFor([&] { return stored() == 21; }));
        EXPECT_TRUE(root->setting().nightMode);
        EXPECT_FALSE(root->setting().isHafs());
    }
    const auto view = start();
    const Setting &setting = view->root()->setting();
    EXPECT_EQ(setting.page, 21);
    EXPECT_EQ(view->root()->app().pager().currentPage(), 21);
    EXPECT_TRUE(setting.isHafs());
    EXPECT_FALSE(setting.nightMode);
    EXPECT_EQ(setting.pendingChapterRow, -1);
    EXPECT_FALSE(setting.readingPending);
}

// Run under AddressSanitizer, this shows that nothing left running touches the closed reader.
TEST_F(StartTest, ClosingTheReaderDuringAPageLoadAndAPlaylistEditEndsCleanly)
{
    // The slow engine is there to keep the playlist edit under way while the view is destroyed;
    // with the other one it could be over before reset().
    auto view = start(true);
    ReaderRoot *root = view->root();
    root->app().topBar()->partMenu()->actions().at(3)->trigger(); // a page not read yet
    root->app().playerBar()->repeatButton()->click();             // edits the playlist
    view.reset();

    // Listening begins after the close, so what is collected was reported with the reader gone.
    // The list is declared before the listening object and outlives it, so the connection ends
    // before the list it writes to.
    QStringList errors;
    QObject listening;
    QObject::connect(&UnhandledErrorReporter::instance(), &UnhandledErrorReporter::reported, &listening,
                     [&errors](const QString &operation, const QString &error) {
                         errors << operation + QStringLiteral(": ") + error;
                     });
    // The file read on its thread finishes after the reader is gone.
    QThreadPool::globalInstance()->waitForDone();
    // After the wait, not before: work ending on a pool thread can still post events to this
    // thread, and an error they lead to has to be in the list before it is checked.
    testing::runQueued();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
} // namespace lumara
