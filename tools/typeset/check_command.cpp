#include "tools/tool_command.h"
#include "tools/typeset/asset_checker.h"

#include <cstdio>

namespace {

using lumara::tool::optionValue;

constexpr qsizetype kFailuresShown = 50;

int runCheck(const QStringList &args)
{
    lumara::typeset::CheckOptions options;
    options.assetsDir = optionValue(args, QStringLiteral("--assets"));
    options.sourceDir = optionValue(args, QStringLiteral("--source"),
                                    qEnvironmentVariable("LUMARA_MUSHAF_SOURCE"));
    if (options.assetsDir.isEmpty() || options.sourceDir.isEmpty()) {
        std::fprintf(stderr, "check: --assets DIR is required, and --source DIR unless "
                             "LUMARA_MUSHAF_SOURCE is set\n");
        return 2;
    }
    QStringList failures;
    try {
        failures = lumara::typeset::checkAssets(options);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "check: %s\n", error.what());
        return 1;
    }
    for (const QString &failure : failures.mid(0, kFailuresShown))
        std::fprintf(stderr, "%s\n", qPrintable(failure));
    if (failures.size() > kFailuresShown)
        std::fprintf(stderr, "... and %lld more\n", qlonglong(failures.size() - kFailuresShown));
    if (!failures.isEmpty())
        return 1;
    std::printf("assets in %s agree with the mushaf source\n", qPrintable(options.assetsDir));
    return 0;
}

const lumara::tool::ToolCommand command("check", "check --assets DIR [--source DIR]", runCheck);

} // namespace
