/*
 * Runs downloads from the reciter menu against a local HTTPS server and checks the kept files, the
 * progress panel and the menus' marks. The suite writes the served sound files once, while each
 * test gets its own server, screen, state and menus. Tests choose a chapter by emitting the menu's
 * signal, then let a signal spy run the event loop until the download has finished. Kept files and
 * the download queue lie on disk outside the fixture, so they are removed after each test.
 */
#include "reader/platform/audio/kept_recitations.h"
#include "reader/recitation/reciter_catalogue.h"
#include "reader/screen/download_panel.h"
#include "reader/screen/offline_recitations.h"
#include "reader/screen/popup_menu.h"
#include "reader/state/mushaf_tables.h"
#include "reader/state/reader_state.h"
#include "support/https_test_server.h"
#include "support/qstring_printer.h"
#include "support/tone_files.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lumara {
namespace {

// An upper limit in milliseconds: a wait ends as soon as its signal arrives.
constexpr int kWaitMs = 30000;

// The reciter menu's "Download" for the first reciter, whose folder the local HTTPS server
// holds for chapter 112 (four verses and the basmala the reciter plays for chapter openings).
class OfflineRecitationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        served = new QTemporaryDir;
        const QString folder = served->filePath("data/" + reciter().serverFolder);
        QDir().mkpath(folder);
        writeToneMp3(folder + "/001001.mp3", 330, 0.3);
        // The verse number fills the last digit, giving 112001.mp3 to 112004.mp3, so this pattern
        // serves verses 1 to 9 at most.
        for (int verse = 1; verse <= 4; ++verse)
            writeToneMp3(folder + QStringLiteral("/11200%1.mp3").arg(verse), 300 + 50 * verse, 0.3);
    }
    static void TearDownTestSuite()
    {
        delete served;
        served = nullptr;
    }
    // The members are constructed before SetUp runs, so the server can already name its
    // certificate file, and the variable is in place before a test body starts a download.
    void SetUp() override { qputenv("LUMARA_CA_FILE", server.caFile().toUtf8()); }
    void TearDown() override
    {
        qunsetenv("LUMARA_CA_FILE");
        // Without this the next test would find chapter 112 already kept, or a queue left over
        // from this one.
        KeptRecitations().remove(reciter().serverFolder);
        QFile::remove(KeptRecitations::defaultRoot() + "/downloads.queue");
    }

    // No test selects a reciter, so a newly constructed ReaderState has to stand for this first
    // one.
    static const Reciter &reciter() { return ReciterCatalogue::builtIn().at(0); }
    // Chapters count from 1 and the table from 0, so chapter 112 is row 111.
    static QString chapterName(int chapter) { return chapterTable()[size_t(chapter - 1)].name.toString(); }

    static inline QTemporaryDir *served = nullptr;
    // The order of these members matters. Each is built from those above it, and destruction runs
    // in reverse, so offline goes before the menu, state and screen it was given, and the menu
    // before the screen it points to.
    HttpsTestServer server {served->path()};
    QWidget screen;
    ReaderState state;
    PopupMenu reciterMenu {ReciterCatalogue::builtIn().displayNames(), &screen};
    OfflineRecitations offline {screen, reciterMenu, state, server.url({}).toString()};
};

TEST_F(OfflineRecitationsTest, TheReciterMenuOffersDownloadOfAChapterAPartOrTheWholeRecitation)
{
    const QList<QAction *> actions = reciterMenu.actions();
    // Calling last() on an empty list is not allowed, so the test stops here if the menu has no
    // actions.
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_EQ(actions.last()->text(), "تنزيل");
    EXPECT_EQ(actions.last()->menu(), offline.downloadMenu());
    QStringList entries;
    for (const QAction *action : offline.downloadMenu()->actions())
        entries << action->text();
    EXPECT_EQ(entries, (QStringList {"سورة", "جزء", "التلاوة كاملة", "", "التنزيلات", "حذف ملفات هذا القارئ"}));
    EXPECT_EQ(offline.chapterMenu()->entries().size(), 114);
    EXPECT_EQ(offline.partMenu()->entries().size(), 30);
    // The reciter entries are still the catalogue's, and filtering them leaves the download entry alone.
    EXPECT_EQ(reciterMenu.entries().size(), ReciterCatalogue::builtIn().size());
}

TEST_F(OfflineRecitationsTest, AChapterIsKeptShownInThePanelMarkedAndRemovable)
{
    emit offline.chapterMenu()->chosen(chapterName(112));
    RecitationDownloads &downloads = offline.downloads();
    // The screen is not shown in this test, so isVisible() would be false; isVisibleTo() tells
    // whether the panel would appear if the screen did.
    EXPECT_TRUE(offline.panel().isVisibleTo(&screen));
    const QString shown = offline.panel().table()->text();
    EXPECT_TRUE(shown.contains(reciter().displayName)) << shown.toStdString();
    EXPECT_TRUE(shown.contains("سورة " + chapterName(112))) << shown.toStdString();
    ASSERT_FALSE(downloads.isEmpty());
    QSignalSpy finished(&downloads, &RecitationDownloads::finished);
    ASSERT_TRUE(finished.wait(kWaitMs));
    // Five files for a chapter of four verses: the opening basmala is fetched as 001001.mp3. That
    // one file does not make chapter 1 count as kept, but it is included in the five that the
    // reciter's entry reports below.
    EXPECT_EQ(KeptRecitations().keptFiles(reciter().serverFolder),
              (QStringList {"001001.mp3", "112001.mp3", "112002.mp3", "112003.mp3", "112004.mp3"}));
    EXPECT_EQ(offline.keptChapters(), QList<int> {112});

    // The menus mark what is kept as they open.
    emit reciterMenu.aboutToShow();
    EXPECT_EQ(reciterMenu.entryNamed(reciter().displayName)->detail, "محفوظ ٥ آية");
    EXPECT_EQ(reciterMenu.entryNamed(ReciterCatalogue::builtIn().at(1).displayName)->detail, "");
    emit offline.chapterMenu()->aboutToShow();
    EXPECT_EQ(offline.chapterMenu()->markedNames(), QStringList {chapterName(112)});

    offline.removeKeptFiles();
    EXPECT_TRUE(KeptRecitations().keptFiles(reciter().serverFolder).isEmpty());
    emit reciterMenu.aboutToShow();
    EXPECT_EQ(reciterMenu.entryNamed(reciter().displayName)->detail, "");
}

// In a window as narrow as a page, the panel's table is whole: the download's title and its
// figures are nowhere cut off.
TEST_F(OfflineRecitationsTest, ThePanelsTableIsWholeInANarrowWindow)
{
    screen.resize(427, 691);
    screen.show();
    emit offline.chapterMenu()->chosen(chapterName(112));
    QLabel *table = offline.panel().table();
    ASSERT_TRUE(offline.panel().isVisible());
    // Lets pending layout work run first, since the widths compared below are meaningful once the
    // table has its final size.
    QCoreApplication::processEvents();
    EXPECT_TRUE(table->text().contains("سورة " + chapterName(112)));
    EXPECT_LE(table->sizeHint().width(), table->width()) << table->text().toStdString();
    EXPECT_LE(offline.panel().geometry().right(), screen.width());
}

TEST_F(OfflineRecitationsTest, APauseShowsInThePanelAndResumeFinishes)
{
    emit offline.chapterMenu()->chosen(chapterName(112));
    RecitationDownloads &downloads = offline.downloads();
    ASSERT_FALSE(downloads.isEmpty());
    // The pause follows the choice before the event loop runs again, so there is still a download
    // to hold. The same button pauses and resumes, and click() acts before it returns, so the
    // state can be checked at once.
    offline.panel().pauseButton()->click();
    EXPECT_TRUE(downloads.isPaused());
    EXPECT_EQ(offline.panel().pauseButton()->text(), "استئناف");
    offline.panel().pauseButton()->click();
    EXPECT_FALSE(downloads.isPaused());
    QSignalSpy finished(&downloads, &RecitationDownloads::finished);
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_EQ(offline.keptChapters(), QList<int> {112});
}

} // namespace
} // namespace lumara
