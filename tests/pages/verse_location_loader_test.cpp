#include "reader/pages/verse_location_loader.h"
#include "reader/platform/asset_reader.h"
#include "reader/platform/reader_error.h"
#include "reader/platform/superseded.h"
#include "reader/state/reader_state.h"

#include "support/wait_for.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumara;

namespace {

const QString kSep = QString(QChar(0x00F6));

class VerseLocationLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("db");
        loader.setRealignment([this](PageLoad load) -> QCoro::Task<> {
            realigned.push_back({load.restart, state.entryCount()});
            chapters.push_back(load.chapterRow);
            co_return;
        });
    }

    void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(QDir(dir.path()).filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QByteArray entries(int count, int chapter)
    {
        QByteArray text;
        for (int i = 1; i <= count; ++i)
            text += (QString::number(i) + kSep + QString::number(chapter) + kSep + "500,800-0,"
                     + QString::number(i * 40) + ",500,40\n")
                        .toUtf8();
        return text;
    }

    QTemporaryDir dir;
    ReaderState state;
    AssetReader assets {dir.path()};
    VerseLocationLoader loader {state, assets, [] {
                                    return 250.0;
                                }};
    std::vector<std::pair<PlayerRestart, int>> realigned;
    std::vector<std::int64_t> chapters;
};

TEST_F(VerseLocationLoaderTest, ClearsAtOnceThenFillsAndRealigns)
{
    write("db/12", entries(3, 2));
    state.chapters = {9, 9};
    state.verses = {1, 2};
    state.locations = {Region(), Region()};

    auto load = loader.readFile(VerseLocationLoader::pathForPage(11), PlayerRestart::rebuildOnly);
    EXPECT_TRUE(state.chapters.isEmpty() && state.verses.isEmpty() && state.locations.isEmpty())
        << "the lists are empty while the file is read";
    lumara::testing::waitFor(std::move(load));

    EXPECT_EQ(state.chapters, QList<int>({2, 2, 2}));
    EXPECT_EQ(state.verses, QList<int>({1, 2, 3}));
    ASSERT_EQ(state.locations.size(), 3);
    EXPECT_EQ(state.locations[1].boundingRect(), QRectF(0, 40, 250, 20));
    ASSERT_EQ(realigned.size(), 1u);
    EXPECT_EQ(realigned[0], std::make_pair(PlayerRestart::rebuildOnly, 3));
}

TEST_F(VerseLocationLoaderTest, FailedLoadKeepsCompleteEntriesAndDoesNotRealign)
{
    write("db/4", entries(2, 5) + "3" + kSep.toUtf8() + "x" + kSep.toUtf8() + "\n" + entries(1, 5));
    try {
        lumara::testing::waitFor(loader.readFile("db/4", PlayerRestart::carryRecitationOver));
        FAIL() << "the load must fail";
    } catch (const FormatError &error) {
        EXPECT_TRUE(error.message().startsWith("db/4 line 3: ")) << error.what();
    }
    EXPECT_EQ(state.verses.size(), 2);
    EXPECT_EQ(state.chapters.size(), 2);
    EXPECT_EQ(state.locations.size(), 2);
    EXPECT_TRUE(realigned.empty());
}

TEST_F(VerseLocationLoaderTest, MissingOrUndecodableAssetsFailNamingThePath)
{
    write("db/8", QByteArray("1") + kSep.toUtf8() + "2" + kSep.toUtf8() + "\xff\xfe\n");
    struct Case {
        QString path;
        bool format;
    };
    for (const Case &c : {Case {"db/77", false}, Case {"db/8", true}}) {
        try {
            lumara::testing::waitFor(loader.readFile(c.path, PlayerRestart::carryRecitationOver));
            ADD_FAILURE() << "no error for " << c.path.toStdString();
        } catch (const FormatError &error) {
            EXPECT_TRUE(c.format);
            EXPECT_TRUE(error.message().contains(c.path)) << error.what();
        } catch (const AssetError &error) {
            EXPECT_FALSE(c.format);
            EXPECT_TRUE(error.message().contains(c.path)) << error.what();
        }
        EXPECT_TRUE(state.chapters.isEmpty());
    }
    EXPECT_TRUE(realigned.empty());
}

// A load started before another re-aligned overtakes it: the older ends with Superseded, the
// lists end with the page requested last, and its re-alignment does what both asked for.
TEST_F(VerseLocationLoaderTest, OverlappingLoadsEndWithThePageRequestedLastAndWhatBothAskedFor)
{
    write("db/1", entries(7, 1));
    write("db/2", entries(2, 2));
    struct Load {
        QString path;
        PlayerRestart restart;
        std::int64_t chapter;
    };
    struct Case {
        const char *name;
        Load older;
        Load newer;
        PlayerRestart restart;
        std::int64_t chapter;
    };
    const Case cases[] = {
        {"a resize after a page turn still carries recitation over",
         {"db/1", PlayerRestart::carryRecitationOver, -1},
         {"db/2", PlayerRestart::keepPlaylistRestartVerse, -1},
         PlayerRestart::carryRecitationOver,
         -1},
        {"a resize keeps a chapter jump on its page",
         {"db/2", PlayerRestart::rebuildOnly, 82},
         {"db/2", PlayerRestart::keepPlaylistRestartVerse, -1},
         PlayerRestart::rebuildOnly,
         82},
        {"a turn to another page drops the chapter jump",
         {"db/2", PlayerRestart::rebuildOnly, 82},
         {"db/1", PlayerRestart::carryRecitationOver, -1},
         PlayerRestart::carryRecitationOver,
         -1},
        {"a resize after a reading change still rebuilds",
         {"db/2", PlayerRestart::rebuildAtFirstVerse, -1},
         {"db/2", PlayerRestart::keepPlaylistRestartVerse, -1},
         PlayerRestart::rebuildAtFirstVerse,
         -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        realigned.clear();
        chapters.clear();
        // A reader of its own: both files are still to be read when the newer load starts.
        AssetReader fresh {dir.path()};
        VerseLocationLoader loader {state, fresh, [] {
                                        return 250.0;
                                    }};
        loader.setRealignment([this](PageLoad load) -> QCoro::Task<> {
            realigned.push_back({load.restart, state.entryCount()});
            chapters.push_back(load.chapterRow);
            co_return;
        });

        auto older = loader.readFile(c.older.path, c.older.restart, c.older.chapter);
        auto newer = loader.readFile(c.newer.path, c.newer.restart, c.newer.chapter);
        lumara::testing::waitFor(std::move(newer));
        EXPECT_THROW(lumara::testing::waitFor(std::move(older)), Superseded);

        EXPECT_EQ(state.entryCount(), c.newer.path == "db/1" ? 7 : 2);
        ASSERT_EQ(realigned.size(), 1u) << "only the load requested last re-aligns";
        EXPECT_EQ(realigned[0].first, c.restart);
        EXPECT_EQ(chapters[0], c.chapter);
    }

    // Nothing is left pending once a load has re-aligned, nor after a load that failed.
    realigned.clear();
    EXPECT_ANY_THROW(lumara::testing::waitFor(loader.readFile("db/9", PlayerRestart::carryRecitationOver, 3)));
    lumara::testing::waitFor(loader.readFile("db/2", PlayerRestart::keepPlaylistRestartVerse));
    ASSERT_EQ(realigned.size(), 1u);
    EXPECT_EQ(realigned[0].first, PlayerRestart::keepPlaylistRestartVerse);
    EXPECT_EQ(chapters.back(), -1);
}

} // namespace
