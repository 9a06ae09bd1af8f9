#include "tools/tool_command.h"
#include "tools/typeset/asset_typesetter.h"
#include "tools/typeset/page_range.h"
#include "tools/typeset/typeset_error.h"

#include <cstdio>
#include <tuple>

namespace {

using lumara::tool::optionValue;

int runTypeset(const QStringList &args)
{
    lumara::typeset::TypesetOptions options;
    options.sourceDir = optionValue(args, QStringLiteral("--source"), qEnvironmentVariable("LUMARA_MUSHAF_SOURCE"));
    options.outDir = optionValue(args, QStringLiteral("--out"));
    if (options.sourceDir.isEmpty() || options.outDir.isEmpty()) {
        std::fprintf(stderr, "typeset: --source DIR and --out DIR are required\n");
        return 2;
    }
    const QString readings = optionValue(args, QStringLiteral("--readings"));
    if (!readings.isEmpty())
        options.readings = readings.split(u',', Qt::SkipEmptyParts);
    const QString pages = optionValue(args, QStringLiteral("--pages"));
    if (!pages.isEmpty()) {
        const auto range = lumara::typeset::parsePageRange(pages);
        if (!range) {
            std::fprintf(stderr, "typeset: --pages wants FIRST-LAST within 1-604, got \"%s\"\n", qPrintable(pages));
            return 2;
        }
        std::tie(options.firstPage, options.lastPage) = *range;
    }
    try {
        lumara::typeset::typesetAssets(options);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "typeset: %s\n", error.what());
        return 1;
    }
    return 0;
}

const lumara::tool::ToolCommand
    command("typeset", "typeset --source DIR --out DIR [--readings hafs,warsh,...] [--pages FIRST-LAST]", runTypeset);

} // namespace
