// Start-up time of the lumara program: from starting the process to the first painted page
// of the saved page, on the offscreen platform with the typeset assets; also with whole pages
// in a 2560 x 1440 window, to the first painted facing-page spread. The program reports
// the moment itself, counted from the kernel's record of its start, with the processor time its
// UI thread and the whole process used until then (LUMARA_REPORT_FIRST_PAINT=quit prints one
// line and closes the window, as a person quitting does); the benchmark also times the run from
// outside, from the spawn to the line, and from the line to the process's end.
//
// Starts with many files in the reader's folders are compared with starts without them in
// pairs, the two starts of a pair taking turns at going first: a cost of a few milliseconds
// shows in the median of the differences within pairs of the processor time of the UI thread,
// which other work on the machine disturbs least (quartiles a few milliseconds apart), where
// the time on the clock of starts on a shared machine spreads over a hundred milliseconds and
// more.
#include "bench_start.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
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
    double uiCpuMilliseconds = 0;    // processor time of the UI thread until then, as reported
    double cpuMilliseconds = 0;      // ... and of the whole process
    double quitMilliseconds = 0;     // from the reported line (the window then closes) to the process's end
    int pagesShown = 0;
    bool ok = false;
};

// The value below which `fraction` of the values lie (the nearest one).
double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[size_t(std::lround(fraction * double(values.size() - 1)))];
}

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
    run.ok = std::sscanf(text.c_str(),
                         "lumara: first page painted after %lld ms; pages shown: %d; cpu: %lf ms on the ui thread, "
                         "%lf ms in all",
                         &reportedMs, &run.pagesShown, &run.uiCpuMilliseconds, &run.cpuMilliseconds)
        == 4;
    run.reportedMilliseconds = double(reportedMs);
    run.wallMilliseconds = std::chrono::duration<double, std::milli>(reported - started).count();
    run.quitMilliseconds = std::chrono::duration<double, std::milli>(ended - reported).count();
    return run;
}

// Starts the program once per iteration, timed until it reports `pagesShown` painted pages;
// counters: the start time the program reports (reported_ms, its median reported_median_ms and
// least reported_least_ms), the processor time of the UI thread and of the process until then
// (ui_cpu_median_ms, cpu_median_ms), the slowest start (worst_ms), and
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
    std::vector<double> uiCpu;
    std::vector<double> cpu;
    for (auto _ : state) {
        const Run run = runOnce(preferences, window);
        if (!run.ok || run.pagesShown != pagesShown) {
            state.SkipWithError(failure);
            break;
        }
        state.SetIterationTime(run.wallMilliseconds / 1000.0);
        reportedTotal += run.reportedMilliseconds;
        reported.push_back(run.reportedMilliseconds);
        uiCpu.push_back(run.uiCpuMilliseconds);
        cpu.push_back(run.cpuMilliseconds);
        worst = std::max(worst, run.wallMilliseconds);
        quitTotal += run.quitMilliseconds;
        quitWorst = std::max(quitWorst, run.quitMilliseconds);
    }
    state.counters["reported_ms"] = benchmark::Counter(reportedTotal, benchmark::Counter::kAvgIterations);
    if (!reported.empty()) {
        state.counters["reported_median_ms"] = percentile(reported, 0.5);
        state.counters["reported_least_ms"] = percentile(reported, 0.0);
        state.counters["ui_cpu_median_ms"] = percentile(uiCpu, 0.5);
        state.counters["cpu_median_ms"] = percentile(cpu, 0.5);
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

// The preferences file and the data and cache folders beside it of one kind of start, removed
// with this object.
class StartFolders {
public:
    explicit StartFolders(const std::string &name)
        : _preferences(std::filesystem::temp_directory_path()
                       / ("lumara-" + name + "-startup-bench-" + std::to_string(getpid()) + ".conf"))
    {
        std::ofstream(_preferences) << "[General]\npage=0\n";
    }
    ~StartFolders()
    {
        std::filesystem::remove(_preferences);
        std::filesystem::remove_all(path() + ".cache");
        std::filesystem::remove_all(path() + ".data");
    }
    StartFolders(const StartFolders &) = delete;
    StartFolders &operator=(const StartFolders &) = delete;

    std::string path() const { return _preferences.string(); }

private:
    std::filesystem::path _preferences;
};

// Starts on page 1 in pairs, once with nothing in the reader's folders and once with
// state.range(0) files of 8 KB in a folder under its data or cache folder (`where`: "data" or
// "cache"), named by nameOf(file number); the two take turns at going first. The files are
// flushed to the disk before the first start, which writing them back would otherwise slow.
// Counters, each a median: the start time reported without and with the files
// (reported_without_ms, reported_with_ms) and the difference within pairs (difference_ms, with
// its quartiles difference_q1_ms and difference_q3_ms); the same for the processor time of the
// UI thread (ui_cpu_*, with the least of each kind, which contention on the machine only
// raises) and of the whole process (cpu_difference_ms, cpu_difference_q1_ms,
// cpu_difference_q3_ms).
void startWithAndWithoutFiles(benchmark::State &state, const std::string &where, const std::string &folder,
                              std::string (*nameOf)(int))
{
    if (!std::filesystem::exists(std::filesystem::path(LUMARA_BENCH_ASSETS) / "hafs" / "1.svg")) {
        state.SkipWithError("no typeset assets: build the lumara-assets target first");
        return;
    }
    const StartFolders without(where + "-without");
    const StartFolders with(where + "-with");
    const std::filesystem::path files = with.path() + "." + where + "/lumara/" + folder;
    std::filesystem::create_directories(files);
    const std::string content(8000, '\0');
    for (int file = 0; file < state.range(0); ++file)
        std::ofstream(files / nameOf(file)) << content;
    sync();
    // A first start of each, not counted, makes what every later start finds ready there (the
    // font cache in the cache folder).
    if (!runOnce(without.path()).ok || !runOnce(with.path()).ok) {
        state.SkipWithError("the program did not report its first painted page");
        return;
    }

    std::vector<double> reportedWithout, reportedWith, uiCpuWithout, uiCpuWith;
    std::vector<double> difference, uiCpuDifference, cpuDifference;
    bool withFirst = false;
    for (auto _ : state) {
        Run runs[2];
        for (int turn = 0; turn < 2; ++turn) {
            const bool withFiles = (turn == 0) == withFirst;
            runs[withFiles ? 1 : 0] = runOnce(withFiles ? with.path() : without.path());
        }
        withFirst = !withFirst;
        if (!runs[0].ok || !runs[1].ok || runs[0].pagesShown != 1 || runs[1].pagesShown != 1) {
            state.SkipWithError("the program did not report its first painted page");
            return;
        }
        state.SetIterationTime((runs[0].wallMilliseconds + runs[1].wallMilliseconds) / 2000.0);
        reportedWithout.push_back(runs[0].reportedMilliseconds);
        reportedWith.push_back(runs[1].reportedMilliseconds);
        uiCpuWithout.push_back(runs[0].uiCpuMilliseconds);
        uiCpuWith.push_back(runs[1].uiCpuMilliseconds);
        difference.push_back(runs[1].reportedMilliseconds - runs[0].reportedMilliseconds);
        uiCpuDifference.push_back(runs[1].uiCpuMilliseconds - runs[0].uiCpuMilliseconds);
        cpuDifference.push_back(runs[1].cpuMilliseconds - runs[0].cpuMilliseconds);
    }
    state.counters["reported_without_ms"] = percentile(reportedWithout, 0.5);
    state.counters["reported_with_ms"] = percentile(reportedWith, 0.5);
    state.counters["difference_ms"] = percentile(difference, 0.5);
    state.counters["difference_q1_ms"] = percentile(difference, 0.25);
    state.counters["difference_q3_ms"] = percentile(difference, 0.75);
    state.counters["ui_cpu_without_ms"] = percentile(uiCpuWithout, 0.5);
    state.counters["ui_cpu_with_ms"] = percentile(uiCpuWith, 0.5);
    state.counters["ui_cpu_least_without_ms"] = percentile(uiCpuWithout, 0.0);
    state.counters["ui_cpu_least_with_ms"] = percentile(uiCpuWith, 0.0);
    state.counters["ui_cpu_difference_ms"] = percentile(uiCpuDifference, 0.5);
    state.counters["ui_cpu_difference_q1_ms"] = percentile(uiCpuDifference, 0.25);
    state.counters["ui_cpu_difference_q3_ms"] = percentile(uiCpuDifference, 0.75);
    state.counters["cpu_difference_ms"] = percentile(cpuDifference, 0.5);
    state.counters["cpu_difference_q1_ms"] = percentile(cpuDifference, 0.25);
    state.counters["cpu_difference_q3_ms"] = percentile(cpuDifference, 0.75);
}

// With a reciter's whole recitation kept offline (6,236 files) against none, opening page 1:
// the kept files must cost the start next to nothing. Argument: the number of kept files.
void BM_StartWithKeptRecitation(benchmark::State &state)
{
    startWithAndWithoutFiles(state, "data", "recitations/Alafasy_64kbps",
                             [](int file) { return std::to_string(1000000 + file).substr(1) + ".mp3"; });
}

BENCHMARK(BM_StartWithKeptRecitation)->Arg(6236)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// With 20,000 verses in the verse cache against none, opening page 1: the cache's folder is
// listed off the UI thread once the first page is painted, so its size must cost the start
// next to nothing (target: at most 5 ms). Argument: the number of cached verses (named as the
// cache names them: 64 hex digits).
void BM_StartWithCachedVerses(benchmark::State &state)
{
    startWithAndWithoutFiles(state, "cache", "verses", [](int file) {
        char name[80];
        std::snprintf(name, sizeof name, "%064x.verse", file);
        return std::string(name);
    });
}

BENCHMARK(BM_StartWithCachedVerses)->Arg(20000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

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
