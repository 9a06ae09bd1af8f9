/*
 * Checks the page images and verse-location files in an assets folder against the reading sources,
 * and collects failures, typography measurements and the folder's size in one report. The image
 * check composes and shapes each reading's text again and compares the result with the glyphs
 * drawn; the location check renders each hafs page and tests the rectangles against its pixels.
 * checkAssets loads the sources first, then runs these checks as parallel jobs that read the same
 * sources and add to one locked failure list. A fault on one page is recorded and the job goes on
 * to the next.
 */
#include "tools/typeset/asset_checker.h"

#include "reader/pages/verse_location_parser.h"
#include "reader/platform/reader_error.h"
#include "reader/state/mushaf_tables.h"
#include "tools/typeset/glyph_outlines.h"
#include "tools/typeset/page_composer.h"
#include "tools/typeset/reading_source.h"
#include "tools/typeset/svg_page_reader.h"
#include "tools/typeset/svg_page_writer.h"
#include "tools/typeset/typeset_error.h"
#include "tools/typeset/typography_report.h"
#include "tools/typeset/typography_words.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtConcurrent>

#include <map>
#include <mutex>
#include <set>

namespace lumara::typeset {

namespace {

// Pages are numbered from 1, so a vector with one element per page is indexed with page - 1.
constexpr int kPageCount = 604;
// The only reading whose files under db/ are checked, and the one whose word counts the other
// readings are measured against.
const QString kReadingWithLocations = QStringLiteral("hafs");
// A rectangle covers ink when at least this share of its pixels is drawn.
constexpr double kMinimumInkShare = 0.02;
// Rectangles sharing more height than this stand on one line (a line is 92 high; ink that
// reaches into the next line's band is far less).
constexpr double kSameLineOverlap = 46.0;
// The most the assets folder may hold, in bytes.
constexpr qint64 kMaxAssetBytes = 80'000'000;

// The common head of the failure messages. Verse 0 stands for a chapter's opening, or for a
// chapter that has no entry on its page.
QString verseName(const QString &reading, int page, int chapter, int verse)
{
    return QStringLiteral("%1 page %2 chapter %3 verse %4").arg(reading).arg(page).arg(chapter).arg(verse);
}

// Nothing is returned only when the file cannot be opened; an empty file gives an empty array, so
// callers can tell the two apart.
std::optional<QByteArray> readAsset(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// "v2-255" gives chapter 2, verse 255. "x2-255", "v2" and "v2-a" give false, and the last of them
// has already written the chapter into key, so key may be used only after true.
bool parseVerseClass(const QByteArray &groupClass, VerseKey &key)
{
    if (!groupClass.startsWith('v'))
        return false;
    const QList<QByteArray> parts = groupClass.mid(1).split('-');
    bool chapterOk = false, verseOk = false;
    if (parts.size() == 2) {
        key.first = parts.at(0).toInt(&chapterOk);
        key.second = parts.at(1).toInt(&verseOk);
    }
    return chapterOk && verseOk;
}

// The entries a page's verse-location file must list: its verses in order, each chapter
// that opens on the page preceded by its opening, except chapters 1 and 9.
std::vector<VerseKey> expectedEntries(const ReadingSource &source, int page)
{
    std::vector<VerseKey> entries;
    for (const VerseRecord &verse : source.verses) {
        // A verse that runs over a page break is listed on each page from its first to its last.
        if (page < verse.firstPage || page > verse.lastPage)
            continue;
        // The opening belongs to the page where verse 1 begins, not to one where it merely
        // continues. Chapter 2 starts with the entries (2, 0), (2, 1); chapter 9 starts with (9,
        // 1) alone.
        if (verse.verse == 1 && page == verse.firstPage && verse.chapter != 1 && verse.chapter != 9)
            entries.push_back({verse.chapter, 0});
        entries.push_back({verse.chapter, verse.verse});
    }
    return entries;
}

class Failures {
public:
    void add(const QString &message)
    {
        // The jobs of checkAssets add messages from several threads at once.
        const std::lock_guard lock(_mutex);
        _messages << message;
    }
    // Takes no lock and empties the list, so it may be called only after the jobs have ended.
    QStringList take() { return std::move(_messages); }

private:
    std::mutex _mutex;
    QStringList _messages;
};

// The rectangles of a verse-location line, read directly from the text.
std::vector<QRectF> rectanglesOf(const QString &line, QSizeF &referenceSize)
{
    std::vector<QRectF> rects;
    // The fields are verse, chapter and geometry, separated by the character U+00F6. A geometry of
    // "600,900-10,20,300,92" means a reference size of 600 by 900 and one rectangle at 10,20 that
    // is 300 wide and 92 high.
    const QStringList fields = line.split(QChar(0x00F6));
    // referenceSize is left untouched here. The caller's default QSizeF is -1 by -1, so a line
    // without geometry fails the size comparison as well as the test for rectangles.
    if (fields.size() < 3 || fields.at(2).isEmpty())
        return rects;
    // The hyphen separates the elements, so the format has no room for negative numbers.
    const QStringList elements = fields.at(2).split(u'-');
    const QStringList size = elements.first().split(u',');
    referenceSize = QSizeF(size.value(0).toDouble(), size.value(1).toDouble());
    // Element 0 is the reference size; the rectangles start at 1. A missing or unreadable number
    // counts as 0.
    for (qsizetype i = 1; i < elements.size(); ++i) {
        const QStringList n = elements.at(i).split(u',');
        rects.emplace_back(n.value(0).toDouble(), n.value(1).toDouble(), n.value(2).toDouble(), n.value(3).toDouble());
    }
    return rects;
}

// The verse-location rectangles of each verse listed in a file's text.
VerseRegions regionsOf(const QString &text)
{
    VerseRegions regions;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QChar(0x00F6));
        if (fields.size() < 2)
            continue;
        QSizeF reference;
        // The file puts the verse before the chapter, the key has them the other way round.
        // Several lines for the same verse add to one list, and a verse without rectangles still
        // gets an empty one.
        std::vector<QRectF> &rects = regions[{fields.at(1).toInt(), fields.at(0).toInt()}];
        for (const QRectF &rect : rectanglesOf(line, reference))
            rects.push_back(rect);
    }
    return regions;
}

// Counted words per verse (see countedWordSpans).
std::map<VerseKey, int> wordCounts(const ReadingSource &source)
{
    std::map<VerseKey, int> counts;
    for (const VerseRecord &verse : source.verses)
        counts[{verse.chapter, verse.verse}] = countedWordCount(verse.text);
    return counts;
}

// What the typography of a reading is measured against.
struct TypographyBasis {
    const PrintedLines *printedLines = nullptr; // the printed hafs lines
    const std::map<VerseKey, int> *hafsWordCounts = nullptr;
};

// Picks the comparisons that make sense for a reading. hafs gets the printed lines and the
// rectangles; shubah gets the printed lines and the hafs word counts; any other reading gets the
// hafs word counts only.
TypographySettings typographySettings(const ReadingSource &source, const TypographyBasis &basis)
{
    TypographySettings settings;
    settings.reading = source.id;
    settings.wordCounts = wordCounts(source);
    // shubah follows the hafs page layout; its lines are compared where its verses count the
    // same words as hafs.
    const bool hafsLayout = source.id == kReadingWithLocations || source.id == QStringLiteral("shubah");
    settings.listedShortLines = hafsLayout;
    if (hafsLayout)
        settings.printedLines = basis.printedLines;
    if (source.id != kReadingWithLocations)
        settings.hafsWordCounts = basis.hafsWordCounts;
    settings.withRegions = source.id == kReadingWithLocations;
    return settings;
}

// Every verse of the reading drawn exactly once, on its own page(s), with the glyphs its
// text shapes to; and the typography of its verse lines.
void checkReadingImages(const ReadingSource &source, const QString &assetsDir, const TypographyBasis &basis,
                        Failures &failures, ReadingTypography &typography)
{
    // The whole reading is composed before any image is read, because the glyph outlines are built
    // from the layouts of all its pages together.
    const PageComposer composer(source);
    std::vector<PageLayout> layouts;
    for (int page = 1; page <= kPageCount; ++page)
        layouts.push_back(composer.compose(page));
    const GlyphOutlines outlines(composer.shaper(), layouts);
    GlyphShaper shaper(source.font);
    DrawnWordReader wordReader(source, shaper, [&](std::uint32_t glyph) { return glyphUseIds(outlines, glyph); });
    const TypographySettings settings = typographySettings(source, basis);
    TypographyMeter meter(settings);

    // The glyph ids of a verse are gathered in page order, so the two halves of a verse split over
    // a page break join into one sequence that can be compared with its full text. The loop below
    // must therefore go through the pages in ascending order.
    std::map<VerseKey, QList<QByteArray>> drawn;
    std::map<VerseKey, std::set<int>> drawnOnPages;
    const QDir dir(QDir(assetsDir).filePath(source.id));
    for (int page = 1; page <= kPageCount; ++page) {
        const QString path = dir.filePath(QStringLiteral("%1.svg").arg(page));
        const std::optional<QByteArray> svg = readAsset(path);
        if (!svg) {
            // The page is skipped, so verses that stand only on it are reported again below as not
            // drawn.
            failures.add(QStringLiteral("%1 page %2: missing page image %3").arg(source.id).arg(page).arg(path));
            continue;
        }
        PageImageContent content;
        try {
            content = readPageImage(*svg, path);
        } catch (const TypesetError &error) {
            failures.add(
                QStringLiteral("%1 page %2: %3").arg(source.id).arg(page).arg(QString::fromUtf8(error.what())));
            continue;
        }
        // Names only the first undefined glyph of a page, and the rest of the page is still
        // checked.
        if (!content.undefinedReferences.isEmpty())
            failures.add(QStringLiteral("%1 page %2: uses undefined glyph %3")
                             .arg(source.id)
                             .arg(page)
                             .arg(QString::fromUtf8(content.undefinedReferences.first())));
        for (const QByteArray &groupClass : content.classes) {
            VerseKey key;
            // Groups whose class does not name a verse are left out of the comparison.
            if (!parseVerseClass(groupClass, key))
                continue;
            drawn[key] += content.uses.value(groupClass);
            drawnOnPages[key].insert(page);
        }

        QStringList wordFailures;
        const std::vector<DrawnLine> lines = wordReader.read(page, content, wordFailures);
        for (const QString &failure : wordFailures)
            failures.add(failure);
        if (settings.withRegions) {
            // A missing file counts as one without regions here; checkVerseLocations reports it as
            // missing.
            const std::optional<QByteArray> locations =
                readAsset(QDir(assetsDir).filePath(QStringLiteral("db/%1").arg(page)));
            const VerseRegions regions = regionsOf(QString::fromUtf8(locations.value_or(QByteArray())));
            meter.addPage(page, lines, &regions);
        } else {
            meter.addPage(page, lines);
        }
    }
    // The measurements are complete only now, after the meter has seen each page that could be
    // read.
    typography = meter.finish();

    for (const VerseRecord &verse : source.verses) {
        const VerseKey key {verse.chapter, verse.verse};
        const QString where = verseName(source.id, verse.firstPage, verse.chapter, verse.verse);
        const auto found = drawn.find(key);
        if (found == drawn.end()) {
            failures.add(where + QStringLiteral(": not drawn"));
            continue;
        }
        for (const int page : drawnOnPages[key]) {
            // Only the first and the last page count as the verse's own.
            if (page != verse.firstPage && page != verse.lastPage)
                failures.add(verseName(source.id, page, verse.chapter, verse.verse)
                             + QStringLiteral(": drawn on a page it does not belong to"));
        }
        // Rebuilds the sequence the verse should show: each word is shaped on its own, and each
        // glyph is turned into the ids the image uses for it, which may be several. The order
        // matters, since the lists are compared element by element.
        QList<QByteArray> expected;
        for (const QString &word : verseWords(verse.text)) {
            if (word.isEmpty())
                continue;
            for (const ShapedGlyph &glyph : shaper.shape(word).glyphs) {
                for (const QByteArray &id : glyphUseIds(outlines, glyph.glyph))
                    expected << id;
            }
        }
        if (found->second == expected)
            continue;
        // With a text that gives the ids a, b, a drawing of a, b, a, b is reported as drawn twice,
        // while a, a, b, b only counts as different.
        if (found->second == expected + expected)
            failures.add(where + QStringLiteral(": drawn twice"));
        else
            failures.add(where
                         + QStringLiteral(": the drawn glyphs (%1) differ from its text's (%2)")
                               .arg(found->second.size())
                               .arg(expected.size()));
        drawn.erase(found);
    }
    // Matching verses are still in the map at this point, so each key is looked up in the source,
    // and only those without a verse there are reported.
    for (const auto &[key, uses] : drawn) {
        const bool known = std::any_of(source.verses.begin(), source.verses.end(), [&](const VerseRecord &v) {
            return v.chapter == key.first && v.verse == key.second;
        });
        if (!known)
            failures.add(verseName(source.id, *drawnOnPages[key].begin(), key.first, key.second)
                         + QStringLiteral(": drawn but not in the source"));
    }
}

// Share of drawn pixels inside a rectangle of the rendered page.
double inkShare(const QImage &image, const QRectF &rect)
{
    // Widened to whole pixels and then cut to the image, so the scan lines below are never read
    // outside their bounds. A rectangle with nothing left counts as having no ink.
    const QRect pixels = rect.toAlignedRect().intersected(image.rect());
    if (pixels.isEmpty())
        return 0;
    qint64 inked = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // A pixel counts as drawn from half opacity upwards, whatever its colour. This works
        // because the page is rendered on a transparent background.
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            inked += qAlpha(row[x]) >= 128 ? 1 : 0;
    }
    // For a rectangle of 100 by 92 pixels the area is 9200, so the minimum share of 0.02 asks for
    // 184 drawn pixels.
    return double(inked) / double(qint64(pixels.width()) * pixels.height());
}

// The verse-location files of "hafs": loadable, listing the page's entries in order, with
// rectangles inside the page over ink; and the chapter table's first-entry offsets.
void checkVerseLocations(const ReadingSource &source, const QString &assetsDir, Failures &failures)
{
    const QDir dir(assetsDir);
    // Kept beyond the page loop for the chapter table at the end. A page whose file is missing or
    // cannot be loaded keeps an empty list, so a chapter starting there is reported a second time.
    std::vector<std::vector<VerseKey>> pageEntries(kPageCount);
    for (int page = 1; page <= kPageCount; ++page) {
        const QString path = dir.filePath(QStringLiteral("db/%1").arg(page));
        const std::optional<QByteArray> bytes = readAsset(path);
        if (!bytes) {
            failures.add(
                QStringLiteral("%1 page %2: missing verse-location file %3").arg(source.id).arg(page).arg(path));
            continue;
        }
        const QString text = QString::fromUtf8(*bytes);
        QList<VerseLocationEntry> entries;
        try {
            // Only the chapter and verse of each entry are used from this load. The rectangles are
            // read again from the text further down, in the file's own units, so the width given
            // here has no bearing on them.
            entries = parseVerseLocations(text, 1000.0, path);
        } catch (const ReaderError &error) {
            failures.add(QStringLiteral("%1 page %2: the reader cannot load %3: %4")
                             .arg(source.id)
                             .arg(page)
                             .arg(path, error.message()));
            continue;
        }
        for (const VerseLocationEntry &entry : entries)
            pageEntries[page - 1].push_back({entry.chapter, entry.verse});

        const std::vector<VerseKey> expected = expectedEntries(source, page);
        const std::vector<VerseKey> &actual = pageEntries[page - 1];
        // Runs to the longer of the two lists, so missing and surplus entries are both noticed.
        for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
            if (i < expected.size() && i < actual.size() && expected[i] == actual[i])
                continue;
            // Names the entry that was expected, or the surplus one once the expected list has run
            // out. If (2, 0), (2, 1), (2, 2) is expected and the file holds (2, 0), (2, 2), the
            // message is about verse 1 and says that entry 1 lists verse 2.
            const VerseKey key = i < expected.size() ? expected[i] : actual[i];
            failures.add(
                verseName(source.id, page, key.first, key.second)
                + QStringLiteral(": entry %1 of %2 lists %3")
                      .arg(i)
                      .arg(path)
                      .arg(i < actual.size()
                               ? QStringLiteral("chapter %1 verse %2").arg(actual[i].first).arg(actual[i].second)
                               : QStringLiteral("nothing")));
            // One missing entry shifts those after it, so only the first difference on a page is
            // reported.
            break;
        }

        const QString imagePath = dir.filePath(QStringLiteral("%1/%2.svg").arg(source.id).arg(page));
        const std::optional<QByteArray> imageFile = readAsset(imagePath);
        // A renderer that has loaded nothing is not valid, so a missing image, an unreadable one
        // and one Qt cannot parse all end at the isValid test below.
        QSvgRenderer renderer;
        if (imageFile) {
            try {
                renderer.load(pageImageText(*imageFile, imagePath));
            } catch (const TypesetError &) {
                // reported by the page image check; left unrendered here
            }
        }
        if (!renderer.isValid()) {
            failures.add(QStringLiteral("%1 page %2: cannot render %3").arg(source.id).arg(page).arg(imagePath));
            continue;
        }
        const QSizeF pageSize = renderer.viewBoxF().size();
        // One pixel per unit of the view box, so a rectangle's coordinates can be used as pixel
        // positions without scaling.
        QImage image(pageSize.toSize(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined memory, and inkShare would count leftover alpha values as
        // ink.
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&image);
            renderer.render(&painter);
        }
        // Split the same way as in regionsOf. Line i is taken to belong to entry i of the loaded
        // list, and the loop stops at the end of the shorter one.
        const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts);
        std::vector<std::pair<qsizetype, QRectF>> earlierRects; // of the entries before, by entry
        for (qsizetype i = 0; i < lines.size() && i < qsizetype(actual.size()); ++i) {
            QSizeF reference;
            const std::vector<QRectF> rects = rectanglesOf(lines.at(i), reference);
            const QString where =
                verseName(source.id, page, actual[std::size_t(i)].first, actual[std::size_t(i)].second);
            // The rectangles are given in the space of the reference size; if that differs from
            // the view box, they do not fit the rendered pixels.
            if (reference != pageSize)
                failures.add(where
                             + QStringLiteral(": reference size %1,%2 differs from the page image's %3,%4")
                                   .arg(reference.width())
                                   .arg(reference.height())
                                   .arg(pageSize.width())
                                   .arg(pageSize.height()));
            if (rects.empty())
                failures.add(where + QStringLiteral(": no rectangles"));
            for (const QRectF &rect : rects) {
                // A rectangle that leaves the page gets this message only and is not tested for
                // ink.
                if (!QRectF(QPointF(0, 0), pageSize).contains(rect))
                    failures.add(where
                                 + QStringLiteral(": rectangle %1,%2,%3,%4 leaves the page")
                                       .arg(rect.x())
                                       .arg(rect.y())
                                       .arg(rect.width())
                                       .arg(rect.height()));
                else if (inkShare(image, rect) < kMinimumInkShare)
                    failures.add(where
                                 + QStringLiteral(": rectangle %1,%2,%3,%4 covers no ink")
                                       .arg(rect.x())
                                       .arg(rect.y())
                                       .arg(rect.width())
                                       .arg(rect.height()));
                // Entries on the same line never share area: a highlight would cover two verses.
                for (const auto &[entry, earlier] : earlierRects) {
                    // Rectangles from y 100 to 192 and from 150 to 242 share 42 units of height
                    // and count as different lines. From 100 to 192 and from 110 to 202 they share
                    // 82, so any common width is reported.
                    const QRectF shared = earlier.intersected(rect);
                    if (shared.height() > kSameLineOverlap && shared.width() > 0)
                        failures.add(where
                                     + QStringLiteral(": rectangle %1,%2,%3,%4 overlaps entry %5's")
                                           .arg(rect.x())
                                           .arg(rect.y())
                                           .arg(rect.width())
                                           .arg(rect.height())
                                           .arg(entry));
                }
            }
            // Added only after the whole entry has been tested, so an entry's own rectangles are
            // not compared with one another.
            for (const QRectF &rect : rects)
                earlierRects.emplace_back(i, rect);
        }
    }

    const auto chapters = chapterTable();
    for (std::size_t c = 0; c < chapters.size(); ++c) {
        const int chapter = int(c) + 1;
        const ChapterRow &row = chapters[c];
        const std::vector<VerseKey> &entries = pageEntries[std::size_t(row.startPage - 1)];
        // Finds the first entry of the chapter, be it its opening or a verse. On a page listing
        // (3, 199), (3, 200), (4, 0), (4, 1), the offset of chapter 4 is 2.
        const auto first =
            std::find_if(entries.begin(), entries.end(), [&](const VerseKey &k) { return k.first == chapter; });
        // A chapter without an entry on its start page gets -1, and the message then names verse
        // 0.
        const int offset = first == entries.end() ? -1 : int(first - entries.begin());
        if (offset != row.firstEntryOffset)
            failures.add(verseName(source.id, row.startPage, chapter, first == entries.end() ? 0 : first->second)
                         + QStringLiteral(": the chapter's first entry is at %1, the chapter table says %2")
                               .arg(offset)
                               .arg(row.firstEntryOffset));
    }
}

} // namespace

CheckReport checkAssets(const CheckOptions &options)
{
    // Filled completely before any job is made, because the jobs keep references to the elements
    // and a growing vector would move them. A source that fails to load throws out of checkAssets,
    // unlike an error inside a job.
    std::vector<ReadingSource> sources;
    for (const QString &id : options.readings.isEmpty() ? readingIds() : options.readings)
        sources.push_back(loadReadingSource(options.sourceDir, id));
    const PrintedLines printedLines = PrintedLines::load(options.sourceDir);
    const auto hafs = std::find_if(sources.begin(), sources.end(),
                                   [](const ReadingSource &s) { return s.id == kReadingWithLocations; });
    // The counts are needed even when hafs is not among the chosen readings; it is then loaded
    // just for them.
    const std::map<VerseKey, int> hafsWordCounts =
        wordCounts(hafs != sources.end() ? *hafs : loadReadingSource(options.sourceDir, kReadingWithLocations));
    // Holds pointers to the two locals above, which stay alive until the jobs have ended.
    const TypographyBasis basis {&printedLines, &hafsWordCounts};

    CheckReport report;
    // Sized before the jobs start, so each one can write to its own element without a lock and
    // without the vector moving.
    report.readings.resize(sources.size());
    Failures failures;
    std::vector<std::function<void()>> jobs;
    for (std::size_t r = 0; r < sources.size(); ++r) {
        const ReadingSource &source = sources[r];
        // r is copied into the job, because the loop counter has moved on by the time the job
        // runs.
        jobs.push_back([&, r] { checkReadingImages(source, options.assetsDir, basis, failures, report.readings[r]); });
        if (source.id == kReadingWithLocations)
            jobs.push_back([&] { checkVerseLocations(source, options.assetsDir, failures); });
    }
    // Returns only when the jobs have ended, which the references they hold depend on.
    QtConcurrent::blockingMap(jobs, [&](const std::function<void()> &job) {
        try {
            job();
        } catch (const std::exception &error) {
            // An exception becomes one more failure and ends only its own job; the others carry
            // on.
            failures.add(QString::fromUtf8(error.what()));
        }
    });
    report.failures = failures.take();
    // Threads add their messages in a varying order, so sorting gives the same report for the same
    // assets. The order is that of text: page 10 comes before page 2.
    report.failures.sort();

    // Measures the whole folder with its subfolders, whichever readings were chosen for the check.
    QDirIterator files(options.assetsDir, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        report.assetBytes += files.nextFileInfo().size();
    return report;
}

bool CheckReport::assetSizeMet() const
{
    // The limit itself still passes: 80,000,000 bytes are accepted, one more is not.
    return assetBytes <= kMaxAssetBytes;
}

// Lists the size limit first and then the typography violations of each reading. The entries in
// failures are kept apart and do not appear here, so a caller has to look at both.
QStringList CheckReport::limitViolations() const
{
    QStringList violations;
    if (!assetSizeMet())
        violations << QStringLiteral("assets: %1 bytes, more than %2").arg(assetBytes).arg(kMaxAssetBytes);
    for (const ReadingTypography &reading : readings)
        violations += reading.violations;
    return violations;
}

} // namespace lumara::typeset
