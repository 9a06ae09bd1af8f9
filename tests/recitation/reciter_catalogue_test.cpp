#include "reader/platform/reader_error.h"
#include "reader/recitation/audio_address.h"
#include "reader/recitation/reciter_catalogue.h"

#include <gtest/gtest.h>

using namespace lumara;

namespace {

const QString kBase = "https://audio.example/";

QString fileOf(const QString &address)
{
    return address.section(u'/', -1);
}

} // namespace

TEST(ReciterCatalogueTest, BuiltInCatalogueHasTheFixedShape)
{
    const ReciterCatalogue &catalogue = ReciterCatalogue::builtIn();
    ASSERT_EQ(catalogue.size(), 37);
    EXPECT_EQ(catalogue.displayNames().size(), 37);
    EXPECT_EQ(catalogue.rowOfDisplayName(catalogue.at(29).displayName), 29);
    EXPECT_EQ(catalogue.rowOfDisplayName("nobody"), -1);

    // Bit rates of the folders, row by row.
    const int bitRates[37] = {64,  64,  64,  64, 64,  128, 64,  32, 128, 64,  64, 128, 64, 64, 64,  64,  128, 128, 64,
                              128, 128, 128, 64, 128, 128, 128, 64, 128, 128, 64, 128, 40, 64, 192, 128, 192, 32};
    for (int row = 0; row < 37; ++row)
        EXPECT_TRUE(catalogue.at(row).serverFolder.endsWith(QString("_%1kbps").arg(bitRates[row]))) << row;
}

TEST(ReciterCatalogueTest, ChapterOpeningsPlayEachReciterOwnVerseZeroFile)
{
    const ReciterCatalogue &catalogue = ReciterCatalogue::builtIn();
    struct Case {
        int row;
        int chapter;
        const char *file;
    };
    for (const Case c : {Case {0, 18, "001001.mp3"}, Case {1, 18, "110000.mp3"}, Case {33, 18, "070000.mp3"},
                         Case {24, 18, "036000.mp3"}, Case {4, 18, "018000.mp3"}, Case {4, 1, "001000.mp3"},
                         Case {8, 1, "001000.mp3"}, Case {13, 1, "001000.mp3"}, Case {14, 1, "001000.mp3"},
                         Case {0, 1, "001001.mp3"}, Case {35, 114, "110000.mp3"}}) {
        EXPECT_EQ(fileOf(audioAddress(kBase, catalogue, c.row, c.chapter, 0)), c.file) << c.row << " " << c.chapter;
    }
    int chapterFileRows = 0;
    for (int row = 0; row < catalogue.size(); ++row)
        chapterFileRows += catalogue.at(row).verseZeroFile.isEmpty();
    EXPECT_EQ(chapterFileRows, 4);
}

TEST(ReciterCatalogueTest, VerseAddressesJoinBaseFolderAndFile)
{
    const ReciterCatalogue &catalogue = ReciterCatalogue::builtIn();
    for (int row = 0; row < catalogue.size(); ++row) {
        EXPECT_EQ(audioAddress(kBase, catalogue, row, 2, 255),
                  kBase + "data/" + catalogue.at(row).serverFolder + "/002255.mp3");
    }
    EXPECT_EQ(audioFileName(1, 7), "001007.mp3");
    EXPECT_EQ(audioFileName(114, 6), "114006.mp3");
    EXPECT_THROW(audioAddress(kBase, catalogue, 37, 1, 1), RangeError);
}

TEST(ReciterCatalogueTest, MalformedCataloguesAreRefused)
{
    QString good = "# header\n";
    for (int i = 1; i <= 37; ++i)
        good += QString("%1\tName %1\tFolder_%1_64kbps\t001001.mp3\n").arg(i);
    EXPECT_EQ(ReciterCatalogue::parse(good).size(), 37);

    const QString cases[] = {
        QString(good).replace("Name 2\t", "Name 1\t"),                                // repeated name
        QString(good).replace("Folder_3_64kbps", "Folder_3"),                         // no bit rate
        QString(good).replace("\n37\tName 37\tFolder_37_64kbps\t001001.mp3\n", "\n"), // 36 rows
        QString(good).replace("Folder_5_64kbps\t001001.mp3", "Folder_5_64kbps"),      // 3 columns
        QString(good).replace("Folder_6_64kbps\t001001.mp3", "Folder_6_64kbps\tbasmala.wav"),
    };
    for (const QString &text : cases)
        EXPECT_THROW(ReciterCatalogue::parse(text), FormatError);
}

TEST(AudioBaseTest, OnlySecureAddressesEndingInASlashAreAccepted)
{
    struct Case {
        QString environment, preferences, expected;
        bool warned;
    };
    const QString fallback = QString::fromLatin1(kDefaultAudioBase);
    for (const Case &c :
         {Case {"", "", fallback, false}, Case {"https://127.0.0.1:8443/", "", "https://127.0.0.1:8443/", false},
          Case {"", "https://mirror.example/quran/", "https://mirror.example/quran/", false},
          Case {"https://env.example/", "https://prefs.example/", "https://env.example/", false},
          Case {"http://plain.example/", "", fallback, true},
          Case {"https://no-slash.example/data", "", fallback, true}, Case {"", "file:///etc/", fallback, true},
          Case {"https:///", "", fallback, true}, Case {"https://q.example/?x=1/", "", fallback, true}}) {
        const AudioBase base = chooseAudioBase(c.environment, c.preferences);
        EXPECT_EQ(base.address, c.expected) << c.environment.toStdString() << c.preferences.toStdString();
        EXPECT_EQ(!base.warning.isEmpty(), c.warned) << base.warning.toStdString();
        EXPECT_EQ(base.refused, c.warned ? c.environment + c.preferences : QString());
    }
}

TEST(AudioBaseTest, ARefusedAddressIsQuotedWithoutItsCredentials)
{
    for (const QString &configured :
         {QString("http://reader:s3cret@mirror.example/"), QString("https://reader:s3cret@mirror.example/data"),
          QString("https://reader:s3cr@t@mirror.example")}) {
        const AudioBase base = chooseAudioBase(configured, "");
        EXPECT_FALSE(base.warning.contains("s3cr")) << base.warning.toStdString();
        EXPECT_FALSE(base.warning.contains("reader")) << base.warning.toStdString();
        EXPECT_TRUE(base.warning.contains("://***@mirror.example")) << base.warning.toStdString();
        EXPECT_FALSE(base.refused.contains("s3cr")) << base.refused.toStdString();
        EXPECT_TRUE(base.refused.contains("://***@mirror.example")) << base.refused.toStdString();
    }
}
