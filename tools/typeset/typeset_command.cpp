/*
 * Connects the "typeset" command line to the typesetter: options are read and checked first, and
 * only then does typesetting start. Usage mistakes return through usageError, while exceptions
 * from the typesetting itself become a message on stderr and exit code 1.
 */
#include "tools/tool_command.h"
#include "tools/typeset/asset_typesetter.h"
#include "tools/typeset/page_range.h"
#include "tools/typeset/typeset_error.h"

#include <cstdio>
#include <tuple>

namespace {

using lumara::tool::usageError;

int runTypeset(const QCommandLineParser &arguments)
{
    lumara::typeset::TypesetOptions options;
    // The environment variable is consulted only when --source is absent; an explicitly empty
    // --source ends in the usage error below.
    options.sourceDir = arguments.isSet(QStringLiteral("source")) ? arguments.value(QStringLiteral("source"))
                                                                  : qEnvironmentVariable("LUMARA_MUSHAF_SOURCE");
    options.outDir = arguments.value(QStringLiteral("out"));
    if (options.sourceDir.isEmpty() || options.outDir.isEmpty())
        return usageError("typeset", QStringLiteral("--source DIR and --out DIR are required"));
    // An omitted or empty option leaves the default of TypesetOptions in place. Empty items are
    // dropped, so "hafs,,warsh" selects two readings.
    const QString readings = arguments.value(QStringLiteral("readings"));
    if (!readings.isEmpty())
        options.readings = readings.split(u',', Qt::SkipEmptyParts);
    const QString pages = arguments.value(QStringLiteral("pages"));
    if (!pages.isEmpty()) {
        const auto range = lumara::typeset::parsePageRange(pages);
        if (!range)
            return usageError("typeset",
                              QStringLiteral("--pages wants FIRST-LAST within 1-604, got \"%1\"").arg(pages));
        std::tie(options.firstPage, options.lastPage) = *range;
    }
    // TypesetError derives from std::runtime_error, so it is caught here together with standard
    // library failures.
    try {
        lumara::typeset::typesetAssets(options);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "typeset: %s\n", error.what());
        return 1;
    }
    return 0;
}

// The option names declared here must match the strings runTypeset looks up.
const lumara::tool::ToolCommand command(
    "typeset", "typeset the page images and verse-location files",
    {{QStringLiteral("source"), QStringLiteral("the mushaf source folder (default: LUMARA_MUSHAF_SOURCE)"),
      QStringLiteral("DIR")},
     {QStringLiteral("out"), QStringLiteral("the folder the assets are written to"), QStringLiteral("DIR")},
     {QStringLiteral("readings"), QStringLiteral("the readings to set, comma-separated (default: all)"),
      QStringLiteral("hafs,warsh,...")},
     {QStringLiteral("pages"), QStringLiteral("the pages to set (default: 1-604)"), QStringLiteral("FIRST-LAST")}},
    {}, runTypeset);

} // namespace
