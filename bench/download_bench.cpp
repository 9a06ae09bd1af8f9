// Download throughput: a chapter of 200 verse files (48 KB each) kept from the local HTTPS test
// server with four connections (checked, written and renamed as in the reader), against the
// same files fetched four at a time by a client that only reads them: the server's own
// throughput on this machine. Counters: both in MB/s and their ratio, the download's throughput
// over the server's, that is the server's time over the download's for the same files (target:
// at least 0.8); medians over the runs.
#include "reader/platform/audio/recitation_downloads.h"
#include "https_test_server.h"
#include "tone_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace lumara {
namespace {

constexpr int kFiles = 200;
constexpr int kConnections = 4;
const QString kFolder = QStringLiteral("Bench_Reciter_128kbps");

QString fileName(int index)
{
    return QStringLiteral("002%1.mp3").arg(index + 1, 3, 10, QLatin1Char('0'));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Seconds to fetch every file, four at a time, reading and dropping the data.
double serverSeconds(const HttpsTestServer &server)
{
    QNetworkAccessManager network;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromPath(server.caFile()));
    QEventLoop loop;
    int next = 0, running = 0;
    std::function<void()> startNext = [&] {
        while (running < kConnections && next < kFiles) {
            QNetworkRequest request(server.url("data/" + kFolder + '/' + fileName(next++)));
            request.setSslConfiguration(tls);
            QNetworkReply *reply = network.get(request);
            ++running;
            QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] { reply->readAll(); });
            QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply] {
                reply->readAll();
                reply->deleteLater();
                --running;
                if (next == kFiles && running == 0)
                    loop.quit();
                startNext();
            });
        }
    };
    QElapsedTimer clock;
    clock.start();
    startNext();
    loop.exec();
    return clock.nsecsElapsed() / 1e9;
}

// Seconds to keep every file with the downloads of the reader.
double downloadSeconds(const HttpsTestServer &server)
{
    QTemporaryDir root;
    RecitationDownloads::Settings settings;
    settings.base = server.url({}).toString();
    settings.caFile = server.caFile();
    settings.root = root.path();
    settings.connections = kConnections;
    RecitationDownloads downloads(settings);
    QStringList files;
    for (int index = 0; index < kFiles; ++index)
        files << fileName(index);
    QEventLoop loop;
    QObject::connect(&downloads, &RecitationDownloads::finished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    if (downloads.add({kFolder, "bench", files}))
        return -1;
    loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    return downloads.kept().keptFiles(kFolder).size() == kFiles ? seconds : -1;
}

void BM_DownloadAgainstServer(benchmark::State &state)
{
    QTemporaryDir served;
    const QString folder = served.filePath("data/" + kFolder);
    QDir().mkpath(folder);
    writeToneMp3(served.filePath("tone.mp3"), 440, 3.0);
    const qint64 bytes = QFileInfo(served.filePath("tone.mp3")).size() * kFiles;
    for (int index = 0; index < kFiles; ++index)
        QFile::copy(served.filePath("tone.mp3"), folder + '/' + fileName(index));
    HttpsTestServer server(served.path());

    // The machine's other work slows either run as it comes: the two take turns at going first,
    // each pair gives a ratio, and the counters are the medians.
    std::vector<double> serverRuns, downloadRuns, ratios;
    for (auto _ : state) {
        const bool downloadFirst = ratios.size() % 2 == 1;
        const double kept = downloadFirst ? downloadSeconds(server) : 0;
        const double plain = serverSeconds(server);
        const double keptAfter = downloadFirst ? kept : downloadSeconds(server);
        if (keptAfter < 0) {
            state.SkipWithError("the download did not keep every file");
            return;
        }
        state.SetIterationTime(keptAfter);
        serverRuns.push_back(plain);
        downloadRuns.push_back(keptAfter);
        ratios.push_back(plain / keptAfter);
    }
    const double megabytes = double(bytes) / 1e6;
    state.counters["server_MBps"] = megabytes / median(serverRuns);
    state.counters["download_MBps"] = megabytes / median(downloadRuns);
    state.counters["ratio"] = median(ratios);
}

BENCHMARK(BM_DownloadAgainstServer)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lumara

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
