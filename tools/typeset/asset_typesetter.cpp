/*
 * Sets readings in memory and writes them out as assets, in two parallel passes. The first pass
 * composes whole readings and writes each one's search index and divisions; the second writes the
 * chosen pages as compressed SVG, with verse locations for hafs. The second pass works through
 * pointers into the first one's results, so setting must be finished before the jobs are listed. A
 * failure in either pass ends in a TypesetError, and files written before it stay on disk.
 */
#include "tools/typeset/asset_typesetter.h"

#include "tools/typeset/division_builder.h"
#include "tools/typeset/glyph_outlines.h"
#include "tools/typeset/gzip_compression.h"
#include "tools/typeset/page_composer.h"
#include "tools/typeset/printed_lines.h"
#include "tools/typeset/reading_source.h"
#include "tools/typeset/search_index_writer.h"
#include "tools/typeset/svg_page_writer.h"
#include "tools/typeset/typeset_error.h"
#include "tools/typeset/verse_location_writer.h"

#include <QDir>
#include <QFile>
#include <QtConcurrent>

#include <memory>
#include <mutex>
#include <optional>

namespace lumara::typeset {

namespace {

const QString kReadingWithLocations = QStringLiteral("hafs");
// The reading printed on the same lines as hafs, where its verses have as many words.
const QString kReadingOnHafsLines = QStringLiteral("shubah");

// One reading set in memory, ready to be written page by page.
struct SetReading {
    QString id;
    // Declared before the outlines, which are built from its shaper; members are destroyed in
    // reverse order, so the outlines go first.
    std::unique_ptr<PageComposer> composer;
    // Holds all 604 pages whatever range was asked for; page n is at index n - 1.
    std::vector<PageLayout> pages;
    std::unique_ptr<GlyphOutlines> outlines;
};

// Replaces an earlier file at the path. The folder must exist already, since QFile does not create
// it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw TypesetError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

// Runs fn over items on the global thread pool; rethrows the first failure.
template<typename Items, typename Fn>
void runInParallel(Items &items, Fn fn)
{
    std::mutex mutex;
    std::optional<QString> failure;
    // Exceptions are caught inside the worker because QtConcurrent carries only QException types
    // across threads unchanged. A failure does not stop the remaining items, and the one kept is
    // the first in time, not in item order.
    QtConcurrent::blockingMap(items, [&](auto &item) {
        try {
            fn(item);
        } catch (const std::exception &error) {
            const std::lock_guard lock(mutex);
            if (!failure)
                failure = QString::fromUtf8(error.what());
        }
    });
    // No lock is needed here: blockingMap returns only when all workers are done.
    if (failure)
        throw TypesetError(*failure);
}

} // namespace

ComposerOptions composerOptions(const QString &sourceDir, const ReadingSource &reading)
{
    ComposerOptions options;
    if (reading.id == kReadingWithLocations) {
        options.printed = std::make_shared<const PrintedLines>(PrintedLines::load(sourceDir));
    } else if (reading.id == kReadingOnHafsLines) {
        options.printed = printedLinesWhereWordsAgree(PrintedLines::load(sourceDir), reading,
                                                      loadReadingSource(sourceDir, kReadingWithLocations));
    }
    // For the other readings the options keep their defaults.
    return options;
}

void typesetAssets(const TypesetOptions &options)
{
    const QStringList ids = options.readings.isEmpty() ? readingIds() : options.readings;
    for (const QString &id : ids) {
        if (!readingIds().contains(id))
            throw TypesetError(QStringLiteral("unknown reading \"%1\" (known: %2)").arg(id, readingIds().join(u',')));
    }
    // Like the reading ids, the range is checked before anything is written.
    if (options.firstPage < 1 || options.lastPage > 604 || options.firstPage > options.lastPage)
        throw TypesetError(
            QStringLiteral("pages %1-%2 are not within 1-604").arg(options.firstPage).arg(options.lastPage));

    // Sized once and never grown, so each worker fills its own element and the pointers taken
    // below stay valid.
    std::vector<SetReading> readings(std::size_t(ids.size()));
    for (qsizetype i = 0; i < ids.size(); ++i)
        readings[std::size_t(i)].id = ids.at(i);
    runInParallel(readings, [&](SetReading &reading) {
        const ReadingSource source = loadReadingSource(options.sourceDir, reading.id);
        reading.composer = std::make_unique<PageComposer>(source, composerOptions(options.sourceDir, source));
        // Outlines come from the whole book, so a page is the same whichever pages are set.
        for (int page = 1; page <= 604; ++page)
            reading.pages.push_back(reading.composer->compose(page));
        reading.outlines = std::make_unique<GlyphOutlines>(reading.composer->shaper(), reading.pages);
        // The index and the divisions cover the whole book, even when only a few pages are to be
        // written.
        writeSearchIndex(options.outDir, options.sourceDir, source, reading.pages);
        writeDivisions(options.outDir, source);
    });

    const QDir out(options.outDir);
    struct PageJob {
        const SetReading *reading;
        const PageLayout *page;
    };
    std::vector<PageJob> jobs;
    for (const SetReading &reading : readings) {
        // Folders are made before the parallel pass, whose writes rely on them. mkpath also
        // creates missing parents and succeeds when the folder exists.
        if (!out.mkpath(reading.id))
            throw TypesetError(QStringLiteral("cannot create %1").arg(out.filePath(reading.id)));
        for (const PageLayout &page : reading.pages) {
            // With pages 3 to 5, each reading adds three jobs although all its pages were set.
            if (page.page >= options.firstPage && page.page <= options.lastPage)
                jobs.push_back({&reading, &page});
        }
    }
    if (ids.contains(kReadingWithLocations) && !out.mkpath(QStringLiteral("db")))
        throw TypesetError(QStringLiteral("cannot create %1").arg(out.filePath(QStringLiteral("db"))));

    writeFile(out.filePath(QStringLiteral("frame.svg")), gzipCompressed(writeFrameSvg()));
    runInParallel(jobs, [&](const PageJob &job) {
        const QString number = QString::number(job.page->page);
        writeFile(out.filePath(job.reading->id + u'/' + number + QStringLiteral(".svg")),
                  gzipCompressed(writePageSvg(*job.page, *job.reading->outlines)));
        if (job.reading->id == kReadingWithLocations)
            writeFile(out.filePath(QStringLiteral("db/") + number), writeVerseLocations(verseLocations(*job.page)));
    });
}

} // namespace lumara::typeset
