// Start-up time of the lumara program: from starting the process to the first painted page
// of the saved page, on the offscreen platform with the typeset assets; also with whole pages
// in a 2560 x 1440 window, to the first painted facing-page spread. The program reports
// the moment itself, counted from the kernel's record of its start (LUMARA_REPORT_FIRST_PAINT
// =quit prints one line and closes the window, as a person quitting does); the benchmark also
// times the run from outside, from the spawn to the line, and from the line to the process's end.
#include "bench_start.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Run {
    double wallMilliseconds = 0;     // process start to the reported line
    double reportedMilliseconds = 0; // as the program reports it
    double quitMilliseconds = 0;     // from the reported line (the window then closes) to the process's end
    int pagesShown = 0;
    bool ok = false;
};

// The window the program opens: its own default, or a large one on a large screen.
struct Window {
    std::string platform = "offscreen";
    std::vector<std::string> arguments;
};

std::vector<std::string> environmentFor(const std::string &preferences, const Window &window)
{
    std::vector<std::string> variables;
    for (char **variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        if (text.rfind("LUMARA_", 0) != 0 && text.rfind("QT_QPA_PLATFORM=", 0) != 0
            && text.rfind("XDG_CACHE_HOME=", 0) != 0 && text.rfind("XDG_DATA_HOME=", 0) != 0)
            variables.push_back(text);
    }
    // The reader's caches and kept recitations go beside the preferences file, never into the
    // user's home.
    variables.push_back("XDG_CACHE_HOME=" + preferences + ".cache");
    variables.push_back("XDG_DATA_HOME=" + preferences + ".data");
    variables.push_back("QT_QPA_PLATFORM=" + window.platform);
    variables.push_back("LUMARA_REPORT_FIRST_PAINT=quit");
    variables.push_back("LUMARA_AUDIO_OUTPUT=null");
    variables.push_back(std::string("LUMARA_ASSETS=") + LUMARA_BENCH_ASSETS);
    variables.push_back("LUMARA_PREFERENCES=" + preferences);
    return variables;
}

Run runOnce(const std::string &preferences, const Window &window = {})
{
    int output[2];
    if (pipe(output) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> variables = environmentFor(preferences, window);
    std::vector<char *> envp;
    for (std::string &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string program = LUMARA_PROGRAM;
    std::vector<std::string> arguments = window.arguments;
    std::vector<char *> argv {program.data()};
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const auto started = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    Run run;
    if (spawned != 0) {
        close(output[0]);
        return run;
    }
    std::string text;
    std::array<char, 256> buffer;
    ssize_t count = 0;
    while (text.find('\n') == std::string::npos && (count = read(output[0], buffer.data(), buffer.size())) > 0)
        text.append(buffer.data(), size_t(count));
    const auto reported = std::chrono::steady_clock::now();
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const auto ended = std::chrono::steady_clock::now();

    long long reportedMs = 0;
    run.ok = std::sscanf(text.c_str(), "lumara: first page painted after %lld ms; pages shown: %d", &reportedMs,
                         &run.pagesShown)
        == 2;
    run.reportedMilliseconds = double(reportedMs);
    run.wallMilliseconds = std::chrono::duration<double, std::milli>(reported - started).count();
    run.quitMilliseconds = std::chrono::duration<double, std::milli>(ended - reported).count();
    return run;
}

// Starts the program once per iteration, timed until it reports `pagesShown` painted pages;
// counters: the start time the program reports (reported_ms, its median reported_median_ms and
// least reported_least_ms), the slowest start (worst_ms), and
// the time the program takes to end once it quits (quit_ms, the slowest quit_worst_ms; target
// 300 ms).
void startEachIteration(benchmark::State &state, const std::string &preferences, const Window &window, int pagesShown,
                        const char *failure)
{
    double reportedTotal = 0;
    double worst = 0;
    double quitTotal = 0;
    double quitWorst = 0;
    std::vector<double> reported;
    for (auto _ : state) {
        const Run run = runOnce(preferences, window);
        if (!run.ok || run.pagesShown != pagesShown) {
            state.SkipWithError(failure);
            break;
        }
        state.SetIterationTime(run.wallMilliseconds / 1000.0);
        reportedTotal += run.reportedMilliseconds;
        reported.push_back(run.reportedMilliseconds);
        worst = std::max(worst, run.wallMilliseconds);
        quitTotal += run.quitMilliseconds;
        quitWorst = std::max(quitWorst, run.quitMilliseconds);
    }
    state.counters["reported_ms"] = benchmark::Counter(reportedTotal, benchmark::Counter::kAvgIterations);
    if (!reported.empty()) {
        std::sort(reported.begin(), reported.end());
        state.counters["reported_median_ms"] = reported[reported.size() / 2];
        state.counters["reported_least_ms"] = reported.front();
    }
    state.counters["worst_ms"] = worst;
    state.counters["quit_ms"] = benchmark::Counter(quitTotal, benchmark::Counter::kAvgIterations);
    state.counters["quit_worst_ms"] = quitWorst;
}

// Argument: the saved page index the program opens on.
void BM_StartToFirstPaint(benchmark::State &state)
{
    if (!std::filesystem::exists(std::filesystem::path(LUMARA_BENCH_ASSETS) / "hafs" / "1.svg")) {
        state.SkipWithError("no typeset assets: build the lumara-assets target first");
        return;
    }
    const std::filesystem::path preferences =
        std::filesystem::temp_directory_path() / ("lumara-startup-bench-" + std::to_string(getpid()) + ".conf");
    std::ofstream(preferences) << "[General]\npage=" << state.range(0) << "\n";

    startEachIteration(state, preferences.string(), {}, 1, "the program did not report its first painted page");
    std::filesystem::remove(preferences);
    std::filesystem::remove_all(preferences.string() + ".cache");
}

BENCHMARK(BM_StartToFirstPaint)->Arg(0)->Arg(300)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// Starts on page 1 with `count` files of 8 KB in a folder under the run's own data or cache
// folder (`where`: "data" or "cache"), named by nameOf(file number).
void startWithFiles(benchmark::State &state, const std::string &where, const std::string &folder,
                    std::string (*nameOf)(int))
{
    if (!std::filesystem::exists(std::filesystem::path(LUMARA_BENCH_ASSETS) / "hafs" / "1.svg")) {
        state.SkipWithError("no typeset assets: build the lumara-assets target first");
        return;
    }
    const std::filesystem::path preferences = std::filesystem::temp_directory_path()
        / ("lumara-" + where + "-startup-bench-" + std::to_string(getpid()) + ".conf");
    std::ofstream(preferences) << "[General]\npage=0\n";
    const std::filesystem::path files = preferences.string() + "." + where + "/lumara/" + folder;
    std::filesystem::create_directories(files);
    const std::string content(8000, '\0');
    for (int file = 0; file < state.range(0); ++file)
        std::ofstream(files / nameOf(file)) << content;

    startEachIteration(state, preferences.string(), {}, 1, "the program did not report its first painted page");
    std::filesystem::remove(preferences);
    std::filesystem::remove_all(preferences.string() + ".cache");
    std::filesystem::remove_all(preferences.string() + ".data");
}

// With a reciter's whole recitation kept offline (6,236 files) against none, opening page 1:
// the kept files must cost the start next to nothing. Argument: the number of kept files.
void BM_StartWithKeptRecitation(benchmark::State &state)
{
    startWithFiles(state, "data", "recitations/Alafasy_64kbps",
                   [](int file) { return std::to_string(1000000 + file).substr(1) + ".mp3"; });
}

BENCHMARK(BM_StartWithKeptRecitation)
    ->Arg(0)
    ->Arg(6236)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// With 20,000 verses in the verse cache against none, opening page 1: the cache's folder is
// listed off the UI thread, so its size must cost the start next to nothing. Argument: the
// number of cached verses (named as the cache names them: 64 hex digits).
void BM_StartWithCachedVerses(benchmark::State &state)
{
    startWithFiles(state, "cache", "verses", [](int file) {
        char name[80];
        std::snprintf(name, sizeof name, "%064x.verse", file);
        return std::string(name);
    });
}

BENCHMARK(BM_StartWithCachedVerses)->Arg(0)->Arg(20000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// Whole pages saved as the view fit, a 2560 x 1440 window on a larger screen: the start ends
// when both pages of the saved page's spread are painted. Argument: the saved page index.
void BM_StartToFirstPaintedSpread(benchmark::State &state)
{
    if (!std::filesystem::exists(std::filesystem::path(LUMARA_BENCH_ASSETS) / "hafs" / "1.svg")) {
        state.SkipWithError("no typeset assets: build the lumara-assets target first");
        return;
    }
    const std::string base =
        (std::filesystem::temp_directory_path() / ("lumara-spread-startup-bench-" + std::to_string(getpid()))).string();
    const std::string preferences = base + ".conf";
    const std::string screens = base + ".screens.json";
    std::ofstream(preferences) << "[General]\npage=" << state.range(0) << "\n[view]\nfit=page\n";
    std::ofstream(screens) << R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 2560, "height": 1600,)"
                           << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    const Window window {"offscreen:configfile=" + screens, {"-qwindowgeometry", "2560x1440"}};

    startEachIteration(state, preferences, window, 2, "the program did not report a painted spread");
    std::filesystem::remove(preferences);
    std::filesystem::remove(screens);
    std::filesystem::remove_all(preferences + ".cache");
}

BENCHMARK(BM_StartToFirstPaintedSpread)
    ->Arg(0)
    ->Arg(300)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

// The command line is read with an application of its own, gone before the benchmarks run.
int main(int argc, char **argv)
{
    lumara::bench::runWithOwnTemporaryFolder();
    {
        QCoreApplication app(argc, argv);
        QCommandLineParser parser;
        if (const std::optional<int> end =
                lumara::bench::parseCommandLine(parser, argc, argv, lumara::bench::BenchmarkOptions::passedOn))
            return *end;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
