/*
 * Tests checkAssets from both sides: the assets of the build must pass without failures or broken
 * limits, and a copy damaged on purpose must yield a failure for each kind of damage. The fixture
 * finds the assets and skips the tests when they have not been built. For the second test
 * BrokenAssets links the "hafs" and "db" folders into a temporary one, where single files are
 * replaced or removed while the build's own stay as they are. The failures are then matched by
 * reading, page and wording.
 */
#include "tools/typeset/asset_checker.h"
#include "tools/typeset/gzip_compression.h"
#include "tools/typeset/reading_source.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace lumara::typeset;

namespace {

const QString kSource = QStringLiteral(LUMARA_MUSHAF_SOURCE_DIR);

// Runs on the assets the build typeset (LUMARA_ASSETS, or the build's assets folder).
class AssetCheckTest : public testing::Test {
protected:
    // The file of page 604, the last page, stands for a finished build. GTEST_SKIP here keeps the
    // test body from running.
    void SetUp() override
    {
        assets = qEnvironmentVariable("LUMARA_ASSETS", QStringLiteral(LUMARA_ASSETS_DIR));
        if (!QFile::exists(QDir(assets).filePath(QStringLiteral("db/604"))))
            GTEST_SKIP() << "no typeset assets in \"" << qPrintable(assets) << "\" (build lumara-assets)";
    }

    QString assets;
};

TEST_F(AssetCheckTest, GeneratedAssetsAgreeWithTheSourceAndAreMeasured)
{
    // With the list of readings left empty the report covers all of readingIds(), as the size
    // check below requires.
    const CheckReport report = checkAssets({assets, kSource, {}});
    EXPECT_TRUE(report.failures.isEmpty()) << qPrintable(report.failures.mid(0, 20).join(u'\n'));

    ASSERT_EQ(report.readings.size(), std::size_t(readingIds().size()));
    for (const ReadingTypography &reading : report.readings) {
        // Every reading sets thousands of verse lines on pages 3..604.
        ASSERT_FALSE(reading.rows.empty()) << qPrintable(reading.reading);
        // The first row must stay the count of verse lines, as plain digits: toInt() gives 0 for
        // other text and the check would fail.
        EXPECT_GT(reading.rows.front().value.toInt(), 8000) << qPrintable(reading.reading);
        for (const MeasureRow &row : reading.rows)
            EXPECT_FALSE(row.value.isEmpty()) << qPrintable(reading.reading + u' ' + row.measure);
        const bool broken =
            std::any_of(reading.rows.begin(), reading.rows.end(), [](const MeasureRow &r) { return !r.met; });
        // Holds in both directions: a reading with an unmet row needs a violation that starts with
        // its name, and a reading whose rows are all met must have none.
        EXPECT_EQ(broken,
                  std::any_of(reading.violations.begin(), reading.violations.end(),
                              [&](const QString &v) {
                                  return v.startsWith(reading.reading + u' ') || v.startsWith(reading.reading + u':');
                              }))
            << qPrintable(reading.reading) << ": a broken limit names where";
    }
    EXPECT_GT(report.assetBytes, 0);

    // The pages are set to print quality: every limit holds.
    const QStringList violations = report.limitViolations();
    EXPECT_TRUE(violations.isEmpty()) << qPrintable(violations.mid(0, 20).join(u'\n'));
}

// A copy of the "hafs" assets (links, except for the files broken on purpose).
class BrokenAssets {
public:
    // Files are linked, not copied, so write() and remove() have to act on the link and not on the
    // file behind it.
    explicit BrokenAssets(const QString &assets) : _assets(assets)
    {
        const QDir root(_dir.path());
        for (const QString folder : {"hafs", "db"}) {
            root.mkpath(folder);
            for (const QString &name : QDir(QDir(assets).filePath(folder)).entryList(QDir::Files))
                QFile::link(QDir(assets).filePath(folder + u'/' + name), root.filePath(folder + u'/' + name));
        }
    }
    QString path() const { return _dir.path(); }
    // Reads the build's file, not the copy, so a change made with write() does not show here. The
    // text is decompressed; a file that cannot be opened gives a null string.
    QString read(const QString &file) const
    {
        QFile in(QDir(_assets).filePath(file));
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(gzipDecompressed(in.readAll())) : QString();
    }
    void write(const QString &file, const QString &text) const
    {
        const QString target = QDir(_dir.path()).filePath(file);
        // Without this, opening the target would follow the link and overwrite the build's own
        // asset.
        QFile::remove(target);
        QFile out(target);
        // A failed ASSERT leaves this function but not the test that called it.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
    }
    void remove(const QString &file) const { QFile::remove(QDir(_dir.path()).filePath(file)); }

private:
    QString _assets;
    QTemporaryDir _dir;
};

// The groups drawing the first verse of a page image, and that verse's class.
std::pair<QString, QString> firstVerseGroups(const QString &svg)
{
    // Verse classes look like v2-75, chapter then verse; the first one in the file decides.
    const QString verseClass = QRegularExpression(QStringLiteral("class=\"(v\\d+-\\d+)\"")).match(svg).captured(1);
    // The shortest match ends at the first closing tag before a line break, and "." does not match
    // line breaks, so a group has to stand on one line.
    const QRegularExpression groups(QStringLiteral("<g class=\"%1\"[^>]*>.*?</g>\n").arg(verseClass));
    QString all;
    for (const auto &match : groups.globalMatch(svg))
        all += match.captured(0);
    return {verseClass, all};
}

TEST_F(AssetCheckTest, FaultsAreReportedWithReadingPageAndVerse)
{
    BrokenAssets broken(assets);

    // Page 10: the first verse's groups removed. Page 20: drawn a second time.
    QString page10 = broken.read(QStringLiteral("hafs/10.svg"));
    const auto [removedClass, removedGroups] = firstVerseGroups(page10);
    // Removes the joined text as one piece, which works when the verse's groups follow each other
    // directly in the image.
    page10.remove(removedGroups);
    broken.write(QStringLiteral("hafs/10.svg"), page10);
    QString page20 = broken.read(QStringLiteral("hafs/20.svg"));
    const auto [doubledClass, doubledGroups] = firstVerseGroups(page20);
    page20.replace(QStringLiteral("</svg>"), doubledGroups + QStringLiteral("</svg>"));
    broken.write(QStringLiteral("hafs/20.svg"), page20);
    broken.remove(QStringLiteral("hafs/600.svg"));

    // Page 30: first two entries swapped. Page 40: a rectangle moved to the blank margin.
    // Page 50: a trailing "-" that the reader's loader rejects.
    QStringList db30 = broken.read(QStringLiteral("db/30")).split(u'\n');
    db30.swapItemsAt(0, 1);
    broken.write(QStringLiteral("db/30"), db30.join(u'\n'));
    QStringList db40 = broken.read(QStringLiteral("db/40")).split(u'\n');
    // Matches the page size and the text up to the next "-", which is the entry's first rectangle,
    // and puts a 20 by 20 one at 2,2 in its place.
    db40[0].replace(QRegularExpression(QStringLiteral("1000,1620-[^-]*")), QStringLiteral("1000,1620-2,2,20,20"));
    broken.write(QStringLiteral("db/40"), db40.join(u'\n'));
    QStringList db50 = broken.read(QStringLiteral("db/50")).split(u'\n');
    db50[0] += u'-';
    broken.write(QStringLiteral("db/50"), db50.join(u'\n'));
    // Page 60: the second entry also highlights the first one's first rectangle.
    QStringList db60 = broken.read(QStringLiteral("db/60")).split(u'\n');
    // Field 0 before the first "-" ends with the page size, so field 1 is the first rectangle:
    // "...1000,1620-5,6,7,8-..." gives 5,6,7,8.
    db60[1] += u'-' + db60[0].section(u'-', 1, 1);
    broken.write(QStringLiteral("db/60"), db60.join(u'\n'));

    // Limited to "hafs", the one reading whose page images the copy holds.
    const QStringList failures = checkAssets({broken.path(), kSource, {QStringLiteral("hafs")}}).failures;
    // Start and words must occur in the same failure; finding them in two different ones does not
    // count.
    const auto reported = [&](const QString &start, const QString &words) {
        return std::any_of(failures.begin(), failures.end(), [&](const QString &failure) {
            return failure.startsWith(start) && failure.contains(words);
        });
    };
    // Turns v2-75 into "chapter 2 verse 75", the wording of the failures.
    const auto verseOf = [](const QString &verseClass) {
        const QStringList numbers = verseClass.mid(1).split(u'-');
        return QStringLiteral("chapter %1 verse %2").arg(numbers.at(0), numbers.at(1));
    };
    const QString all = failures.join(u'\n');
    // The space after the page number keeps page 10 from matching page 100 as well.
    EXPECT_TRUE(reported(QStringLiteral("hafs page 10 ") + verseOf(removedClass), QStringLiteral("not drawn")))
        << qPrintable(all);
    EXPECT_TRUE(reported(QStringLiteral("hafs page 20 ") + verseOf(doubledClass), QStringLiteral("drawn twice")))
        << qPrintable(all);
    EXPECT_TRUE(reported(QStringLiteral("hafs page 600:"), QStringLiteral("missing page image"))) << qPrintable(all);
    EXPECT_TRUE(reported(QStringLiteral("hafs page 30 "), QStringLiteral("entry 0"))) << qPrintable(all);
    EXPECT_TRUE(reported(QStringLiteral("hafs page 40 "), QStringLiteral("covers no ink"))) << qPrintable(all);
    EXPECT_TRUE(reported(QStringLiteral("hafs page 50:"), QStringLiteral("cannot load"))) << qPrintable(all);
    EXPECT_TRUE(reported(QStringLiteral("hafs page 60 "), QStringLiteral("overlaps entry 0's"))) << qPrintable(all);
    // No failure may name a page other than the seven damaged ones; \b stops "10" from accepting
    // 100.
    for (const QString &failure : failures)
        EXPECT_TRUE(failure.contains(QRegularExpression(QStringLiteral("^hafs page (10|20|30|40|50|60|600)\\b"))))
            << qPrintable(failure);
}

} // namespace
