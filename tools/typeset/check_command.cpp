#include "tools/tool_command.h"
#include "tools/typeset/asset_checker.h"

#include <cstdio>

namespace {

using lumara::tool::optionValue;

constexpr qsizetype kFailuresShown = 50;

void printRow(const lumara::typeset::MeasureRow &row)
{
    std::printf("  %-32s %-56s %-12s %s\n", qPrintable(row.measure), qPrintable(row.value), qPrintable(row.limit),
                row.limit == QStringLiteral("-") ? ""
                    : row.met                    ? "ok"
                                                 : "BROKEN");
}

void printReport(const lumara::typeset::CheckReport &report)
{
    std::printf("typography of the verse lines of pages 3..604 (printed lines: every page of "
                "hafs-lines.tsv)\n  %-32s %-56s %-12s\n",
                "measure", "value", "limit");
    for (const lumara::typeset::ReadingTypography &reading : report.readings) {
        std::printf("%s\n", qPrintable(reading.reading));
        for (const lumara::typeset::MeasureRow &row : reading.rows)
            printRow(row);
    }
    for (const lumara::typeset::ReadingTypography &reading : report.readings) {
        for (const QString &note : reading.notes)
            std::printf("%s\n", qPrintable(note));
    }
    std::printf("assets\n");
    printRow({QStringLiteral("size of all files"),
              QStringLiteral("%1 MB (%2 bytes)").arg(double(report.assetBytes) / 1e6, 0, 'f', 1).arg(report.assetBytes),
              QStringLiteral("80 MB"), report.assetSizeMet()});
}

int runCheck(const QStringList &args)
{
    lumara::typeset::CheckOptions options;
    options.assetsDir = optionValue(args, QStringLiteral("--assets"));
    options.sourceDir = optionValue(args, QStringLiteral("--source"), qEnvironmentVariable("LUMARA_MUSHAF_SOURCE"));
    const QString readings = optionValue(args, QStringLiteral("--readings"));
    if (!readings.isEmpty())
        options.readings = readings.split(u',', Qt::SkipEmptyParts);
    if (options.assetsDir.isEmpty() || options.sourceDir.isEmpty()) {
        std::fprintf(stderr,
                     "check: --assets DIR is required, and --source DIR unless "
                     "LUMARA_MUSHAF_SOURCE is set\n");
        return 2;
    }
    lumara::typeset::CheckReport report;
    try {
        report = lumara::typeset::checkAssets(options);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "check: %s\n", error.what());
        return 1;
    }
    printReport(report);
    // The assets' disagreements with the source first, then the broken typography limits.
    const QStringList problems = report.failures + report.limitViolations();
    for (const QString &problem : problems.mid(0, kFailuresShown))
        std::fprintf(stderr, "%s\n", qPrintable(problem));
    if (problems.size() > kFailuresShown)
        std::fprintf(stderr, "... and %lld more\n", qlonglong(problems.size() - kFailuresShown));
    if (!problems.isEmpty())
        return 1;
    std::printf("assets in %s agree with the mushaf source and meet the typography limits\n",
                qPrintable(options.assetsDir));
    return 0;
}

const lumara::tool::ToolCommand command("check", "check --assets DIR [--source DIR] [--readings hafs,warsh,...]",
                                        runCheck);

} // namespace
