#include "reader/platform/preferences_store.h"
#include "reader/platform/reader_error.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumara;

namespace {

struct PreferencesStoreTest : ::testing::Test {
    QTemporaryDir dir;
    QString file = dir.filePath("config/lumara.conf");
    QByteArray mainPreferences = qgetenv("LUMARA_PREFERENCES");

    void SetUp() override
    {
        qputenv("LUMARA_PREFERENCES", file.toUtf8());
        PreferencesStore::resetShared();
    }
    void TearDown() override
    {
        PreferencesStore::resetShared();
        qputenv("LUMARA_PREFERENCES", mainPreferences);
    }
};

TEST_F(PreferencesStoreTest, PageSurvivesAReopen)
{
    auto store = lumara::testing::waitFor(PreferencesStore::open());
    EXPECT_EQ(store->intValue("page"), std::nullopt);
    lumara::testing::waitFor(store->setInt("page", 603));
    EXPECT_EQ(lumara::testing::waitFor(PreferencesStore::open()), store) << "opened once per process";

    PreferencesStore::resetShared();
    auto reopened = lumara::testing::waitFor(PreferencesStore::open());
    EXPECT_NE(reopened, store);
    EXPECT_EQ(reopened->intValue("page"), 603);
}

TEST_F(PreferencesStoreTest, NonIntegerValueIsAFormatError)
{
    QDir().mkpath(dir.filePath("config"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("[General]\npage=twelve\naudio\\base=https://mirror.example/\n");
    out.close();
    auto store = lumara::testing::waitFor(PreferencesStore::open());
    EXPECT_THROW(store->intValue("page"), FormatError);
    EXPECT_EQ(store->textValue("audio/base"), "https://mirror.example/");
}

} // namespace
