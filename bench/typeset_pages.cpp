#include "bench_start.h"
#include "reader/pages/page_frame.h"
#include "tools/typeset/asset_typesetter.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kSource = QStringLiteral(LUMARA_MUSHAF_SOURCE_DIR);

// Setting all 3,020 pages of the five readings, files written, on all cores.
void BM_TypesetAllReadings(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir out;
        lumara::typeset::typesetAssets({kSource, out.path(), {}, 1, 604});
    }
}
BENCHMARK(BM_TypesetAllReadings)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Pages worth measuring: an ordinary page, an opening page, and the densest page (many
// short verses) of the largest reading.
struct SamplePage {
    const char *reading;
    int page;
};
constexpr SamplePage kSamples[] = {{"hafs", 3}, {"hafs", 2}, {"douri", 585}};

// The folder the sample pages are typeset into, with the frame common to the pages.
const QTemporaryDir &sampleAssets()
{
    static QTemporaryDir out;
    return out;
}

QByteArray samplePageImage(const SamplePage &sample)
{
    const QString path =
        QDir(sampleAssets().path()).filePath(QStringLiteral("%1/%2.svg").arg(sample.reading).arg(sample.page));
    if (!QFile::exists(path))
        lumara::typeset::typesetAssets(
            {kSource, sampleAssets().path(), {QString::fromLatin1(sample.reading)}, sample.page, sample.page});
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// What the reader does for a page: parse the SVG, draw it 1080 pixels wide, and draw the
// frame common to the pages over it (the frame's file is read on its first drawing).
void BM_LoadAndRenderPage(benchmark::State &state)
{
    const SamplePage &sample = kSamples[state.range(0)];
    const QByteArray svg = samplePageImage(sample);
    state.SetLabel(QStringLiteral("%1/%2.svg").arg(sample.reading).arg(sample.page).toStdString());
    state.counters["bytes"] = double(svg.size());
    // Loading and drawing are timed, into a premultiplied image as the reader draws; the image
    // is made once here, where the reader makes one for each page it keeps.
    const QSizeF size = QSvgRenderer(svg).viewBoxF().size();
    QImage image(1080, int(1080 * size.height() / size.width()), QImage::Format_ARGB32_Premultiplied);
    lumara::PageFrame frame(QDir(sampleAssets().path()).filePath(QStringLiteral("frame.svg")));
    const bool framed = lumara::PageFrame::framesPage(sample.page - 1);
    for (auto _ : state) {
        QSvgRenderer renderer(svg);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        if (framed)
            frame.drawOver(painter, image.size());
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
// The median is the figure that counts; the least of the repetitions shows what the page
// costs when nothing else runs on the machine, whose timings swing with its neighbours' load.
BENCHMARK(BM_LoadAndRenderPage)
    ->DenseRange(0, int(std::size(kSamples)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    lumara::bench::runWithOwnTemporaryFolder();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return lumara::bench::runBenchmarks(argc, argv);
}
