/*
 * Lists where each typeset verse line begins and ends, as plain text on standard output. The
 * command object at the bottom ties the option definitions to runLines, which checks the
 * arguments, loads the reading, builds one composer and asks it for the lines page by page.
 * Exceptions from any of these steps after the argument check become a message on standard error
 * and exit status 1.
 */
#include "tools/tool_command.h"
#include "tools/typeset/asset_typesetter.h"
#include "tools/typeset/page_composer.h"
#include "tools/typeset/page_range.h"
#include "tools/typeset/reading_source.h"

#include <cstdio>

namespace {

using lumara::tool::usageError;
using namespace lumara::typeset;

// Prints the first and last word of every verse line the typesetter sets, one line each:
// PAGE LINE FIRST LAST, words as chapter:verse:word. With --own-breaks every page is broken
// by the line-breaking rule alone, as if no printed breaks were known.
int runLines(const QCommandLineParser &arguments)
{
    // The environment variable is read only when --source is absent; an empty --source value is
    // not replaced by it and fails the check below.
    const QString sourceDir = arguments.isSet(QStringLiteral("source")) ? arguments.value(QStringLiteral("source"))
                                                                        : qEnvironmentVariable("LUMARA_MUSHAF_SOURCE");
    const QString reading = arguments.value(QStringLiteral("reading"));
    const auto range = parsePageRange(arguments.value(QStringLiteral("pages")));
    if (sourceDir.isEmpty() || reading.isEmpty() || !range)
        return usageError("lines",
                          QStringLiteral("--source DIR and --reading ID are required; --pages wants "
                                         "FIRST-LAST within 1-604"));
    try {
        // Tested before loading, so that a mistyped reading is answered with the known ones.
        if (!readingIds().contains(reading))
            throw std::runtime_error(QStringLiteral("unknown reading \"%1\" (known: %2)")
                                         .arg(reading, readingIds().join(u','))
                                         .toStdString());
        const ReadingSource source = loadReadingSource(sourceDir, reading);
        ComposerOptions options = composerOptions(sourceDir, source);
        // Must precede the composer's construction, which takes these options.
        if (arguments.isSet(QStringLiteral("own-breaks")))
            options.printed.reset();
        const PageComposer composer(source, options);
        // Both ends are included: 5-7 prints pages 5, 6 and 7.
        for (int page = range->first; page <= range->second; ++page) {
            for (const PrintedLine &line : composer.verseLines(page))
                std::printf("%d %d %s %s\n", page, line.line, qPrintable(wordRefText(line.first)),
                            qPrintable(wordRefText(line.last)));
        }
    } catch (const std::exception &error) {
        // Lines printed before the failure stay in the output, so only the exit status tells a
        // partial listing from a full one.
        std::fprintf(stderr, "lines: %s\n", error.what());
        return 1;
    }
    return 0;
}

// The default of --pages lets runLines parse a range even when the option is omitted.
const lumara::tool::ToolCommand
    command("lines", "print the first and last word of every verse line the typesetter sets",
            {{QStringLiteral("source"), QStringLiteral("the mushaf source folder (default: LUMARA_MUSHAF_SOURCE)"),
              QStringLiteral("DIR")},
             {QStringLiteral("reading"), QStringLiteral("the reading: hafs, warsh, qalon, shubah or douri"),
              QStringLiteral("ID")},
             {QStringLiteral("pages"), QStringLiteral("the pages (default: 1-604)"), QStringLiteral("FIRST-LAST"),
              QStringLiteral("1-604")},
             {QStringLiteral("own-breaks"),
              QStringLiteral("break every line by the rule alone, as if no printed breaks were known")}},
            {}, runLines);

} // namespace
