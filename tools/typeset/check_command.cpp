/*
 * Runs the asset check as a command: options go in, checkAssets does the measuring, the
 * measurements go to stdout and the problems to stderr, and the exit code tells whether there were
 * any. The command object at the end hands runCheck to ToolCommand together with its option
 * descriptions.
 */
#include "tools/tool_command.h"
#include "tools/typeset/asset_checker.h"

#include <cstdio>

namespace {

using lumara::tool::usageError;

// Caps only what is printed; the exit code depends on the full list.
constexpr qsizetype kFailuresShown = 50;

void printRow(const lumara::typeset::MeasureRow &row)
{
    // A limit of "-" marks a row that is measured but not judged, so its verdict stays blank
    // whatever met says.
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
    // Megabytes are decimal: 12345678 bytes print as 12.3 MB. The limit shown is only text; the
    // verdict comes from assetSizeMet, so the two must be changed together.
    printRow({QStringLiteral("size of all files"),
              QStringLiteral("%1 MB (%2 bytes)").arg(double(report.assetBytes) / 1e6, 0, 'f', 1).arg(report.assetBytes),
              QStringLiteral("80 MB"), report.assetSizeMet()});
}

int runCheck(const QCommandLineParser &arguments)
{
    lumara::typeset::CheckOptions options;
    options.assetsDir = arguments.value(QStringLiteral("assets"));
    // A --source given on the command line wins even when empty; the environment is then not
    // consulted and the test below rejects it.
    options.sourceDir = arguments.isSet(QStringLiteral("source")) ? arguments.value(QStringLiteral("source"))
                                                                  : qEnvironmentVariable("LUMARA_MUSHAF_SOURCE");
    const QString readings = arguments.value(QStringLiteral("readings"));
    // Empty parts are dropped, so "hafs,,shubah" names two readings, and a lone comma leaves the
    // list empty, which means all of them.
    if (!readings.isEmpty())
        options.readings = readings.split(u',', Qt::SkipEmptyParts);
    if (options.assetsDir.isEmpty() || options.sourceDir.isEmpty())
        return usageError("check",
                          QStringLiteral("--assets DIR is required, and --source DIR unless "
                                         "LUMARA_MUSHAF_SOURCE is set"));
    lumara::typeset::CheckReport report;
    try {
        report = lumara::typeset::checkAssets(options);
    } catch (const std::exception &error) {
        // When the check itself cannot run, no report is printed, and the exit code is the same as
        // for problems found.
        std::fprintf(stderr, "check: %s\n", error.what());
        return 1;
    }
    printReport(report);
    // The assets' disagreements with the source first, then the broken typography limits.
    const QStringList problems = report.failures + report.limitViolations();
    for (const QString &problem : problems.mid(0, kFailuresShown))
        std::fprintf(stderr, "%s\n", qPrintable(problem));
    // With 53 problems, 50 are listed and this line says 3 more.
    if (problems.size() > kFailuresShown)
        std::fprintf(stderr, "... and %lld more\n", qlonglong(problems.size() - kFailuresShown));
    if (!problems.isEmpty())
        return 1;
    std::printf("assets in %s agree with the mushaf source and meet the typography limits\n",
                qPrintable(options.assetsDir));
    return 0;
}

const lumara::tool::ToolCommand
    command("check", "measure the assets against the mushaf source and the typography limits",
            {{QStringLiteral("assets"), QStringLiteral("the assets folder to check"), QStringLiteral("DIR")},
             {QStringLiteral("source"), QStringLiteral("the mushaf source folder (default: LUMARA_MUSHAF_SOURCE)"),
              QStringLiteral("DIR")},
             {QStringLiteral("readings"), QStringLiteral("the readings to check, comma-separated (default: all)"),
              QStringLiteral("LIST")}},
            {}, runCheck);

} // namespace
