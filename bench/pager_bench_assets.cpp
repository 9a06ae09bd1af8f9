/*
 * Supplies the page images the benchmarks draw: a folder of typeset pages if one is found,
 * otherwise simple made-up SVG pages written to a temporary folder. Both use the same
 * hafs/number.svg layout, so callers read either in the same way.
 */
#include "pager_bench_assets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace lumara {

namespace {

constexpr int kMadePages = 40;

// The page number seeds the generator, so a page has the same curves in every run.
QString madePage(int pageNumber)
{
    // 15 lines of 40 glyph-like closed curves on a 1000 x 1600 page.
    QRandomGenerator random {quint32(pageNumber)};
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1000 1600\">"
                                 "<rect width=\"1000\" height=\"1600\" fill=\"#fffef8\"/><g fill=\"#000\">");
    for (int line = 0; line < 15; ++line) {
        const int baseline = 120 + line * 95;
        for (int glyph = 0; glyph < 40; ++glyph) {
            const int x = 60 + glyph * 22;
            // Heights run from 20 to 59, as the bound is exclusive.
            const int h = 20 + int(random.bounded(40));
            svg += QStringLiteral("<path d=\"M%1 %2 c 4 -%3 14 -%3 18 0 c -3 6 -15 6 -18 0 z\"/>")
                       .arg(x)
                       .arg(baseline)
                       .arg(h);
        }
    }
    svg += QStringLiteral("</g></svg>");
    return svg;
}

} // namespace

QString PagerBenchAssets::typesetFolder()
{
    // The environment variable wins over the build's folder; a folder counts only if it holds this
    // one page file.
    for (const QString &folder : {qEnvironmentVariable("LUMARA_ASSETS"), QStringLiteral(LUMARA_BUILD_ASSETS)}) {
        if (!folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(QStringLiteral("hafs/604.svg"))))
            return folder;
    }
    return {};
}

PagerBenchAssets::PagerBenchAssets()
{
    _folder = typesetFolder();
    _typeset = !_folder.isEmpty();
    if (_typeset)
        return;
    // Held as a member because the directory is deleted with its QTemporaryDir.
    _made = std::make_unique<QTemporaryDir>();
    _folder = _made->path();
    QDir(_folder).mkpath(QStringLiteral("hafs"));
    for (int number = 1; number <= kMadePages; ++number) {
        QFile file(QDir(_folder).filePath(QStringLiteral("hafs/%1.svg").arg(number)));
        if (file.open(QIODevice::WriteOnly))
            file.write(madePage(number).toUtf8());
    }
}

} // namespace lumara
