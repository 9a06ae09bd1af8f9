#include "reader/pages/verse_location_loader.h"
#include "reader/platform/asset_reader.h"
#include "reader/platform/reader_error.h"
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
        loader.setRealignment([this](PlayerRestart restart) -> QCoro::Task<> {
            realigned.push_back({restart, state.entryCount()});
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
};

TEST_F(VerseLocationLoaderTest, ClearsAtOnceThenFillsAndRealigns)
{
    write("db/12", entries(3, 2));
    state.sura = {9, 9};
    state.aya = {1, 2};
    state.locations = {Region(), Region()};

    auto load = loader.readFile(VerseLocationLoader::pathForPage(11), kRebuildOnly);
    EXPECT_TRUE(state.sura.isEmpty() && state.aya.isEmpty() && state.locations.isEmpty())
        << "the lists are empty while the file is read";
    lumara::testing::waitFor(std::move(load));

    EXPECT_EQ(state.sura, QList<int>({2, 2, 2}));
    EXPECT_EQ(state.aya, QList<int>({1, 2, 3}));
    ASSERT_EQ(state.locations.size(), 3);
    EXPECT_EQ(state.locations[1].boundingRect(), QRectF(0, 40, 250, 20));
    ASSERT_EQ(realigned.size(), 1u);
    EXPECT_EQ(realigned[0], std::make_pair(PlayerRestart::suraChanged, 3));
}

TEST_F(VerseLocationLoaderTest, FailedLoadKeepsCompleteEntriesAndDoesNotRealign)
{
    write("db/4", entries(2, 5) + "3" + kSep.toUtf8() + "x" + kSep.toUtf8() + "\n" + entries(1, 5));
    try {
        lumara::testing::waitFor(loader.readFile("db/4", kCarryRecitationOver));
        FAIL() << "the load must fail";
    } catch (const FormatError &error) {
        EXPECT_TRUE(error.message().startsWith("db/4 line 3: ")) << error.what();
    }
    EXPECT_EQ(state.aya.size(), 2);
    EXPECT_EQ(state.sura.size(), 2);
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
            lumara::testing::waitFor(loader.readFile(c.path, kCarryRecitationOver));
            ADD_FAILURE() << "no error for " << c.path.toStdString();
        } catch (const FormatError &error) {
            EXPECT_TRUE(c.format);
            EXPECT_TRUE(error.message().contains(c.path)) << error.what();
        } catch (const AssetError &error) {
            EXPECT_FALSE(c.format);
            EXPECT_TRUE(error.message().contains(c.path)) << error.what();
        }
        EXPECT_TRUE(state.sura.isEmpty());
    }
    EXPECT_TRUE(realigned.empty());
}

TEST_F(VerseLocationLoaderTest, OverlappingLoadsEndWithThePageRequestedLast)
{
    write("db/1", entries(7, 1));
    write("db/2", entries(2, 2));
    lumara::testing::waitFor(assets.readText("db/2")); // cached: the second load needs no wait
    realigned.clear();

    auto older = loader.readFile("db/1", kCarryRecitationOver);
    auto newer = loader.readFile("db/2", kKeepPlaylistRestartVerse);
    lumara::testing::waitFor(std::move(newer));
    lumara::testing::waitFor(std::move(older)); // its file arrives last and is discarded

    EXPECT_EQ(state.sura, QList<int>({2, 2}));
    EXPECT_EQ(state.locations.size(), 2);
    ASSERT_EQ(realigned.size(), 1u) << "only the load requested last re-aligns";
    EXPECT_EQ(realigned[0].first, PlayerRestart::no);
}

} // namespace
