/*
 * Splits the program into a parent that only waits and cleans up, and a child that goes on through
 * main to run the benchmarks. The child's command line is then divided between the Qt parser and
 * Google Benchmark, so parsing has to come before benchmark::Initialize.
 */
#include "bench_start.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace lumara::bench {

namespace {

// Stays 0 in the child; the parent's signal handler reads it.
pid_t child = 0;

// In the parent: a termination request goes to the child, which ends and is then cleaned up.
void passOn(int signal)
{
    // kill with 0 or -1 would signal a whole group of processes instead of one.
    if (child > 0)
        kill(child, signal);
}

} // namespace

void runWithOwnTemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "lumara-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "cannot make a temporary folder in %s: %s\n",
                     std::filesystem::temp_directory_path().c_str(), std::strerror(errno));
        std::exit(1);
    }
    const std::string folder = pattern;
    child = fork();
    if (child < 0) {
        std::fprintf(stderr, "cannot start the benchmark process: %s\n", std::strerror(errno));
        std::filesystem::remove_all(folder);
        std::exit(1);
    }
    if (child == 0) {
        setenv("TMPDIR", folder.c_str(), 1);
        return;
    }
    // Ctrl+C reaches the child too (the terminal signals the whole process group): the parent
    // waits for it instead of ending first.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGTERM, passOn);
    std::signal(SIGHUP, passOn);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing and losing the child's status.
    std::filesystem::remove_all(folder, ignored);
    if (WIFSIGNALED(status)) {
        // SIGINT is ignored here and SIGTERM and SIGHUP are handled, so raise ends the parent only
        // once the default action is back. Should it return, the exit code follows the shell's
        // convention: 134 for signal 6.
        std::signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
        std::_Exit(128 + WTERMSIG(status));
    }
    std::exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

std::optional<int> parseCommandLine(QCommandLineParser &parser, int &argc, char **argv, BenchmarkOptions benchmark)
{
    const QCommandLineOption help = parser.addHelpOption();
    QStringList own;
    // argv[0] stays in place for Google Benchmark and is also copied to own, as the Qt parser
    // skips its first entry. Since kept never exceeds i, no argument is overwritten before it is
    // read.
    int kept = 1;
    for (int i = 0; i < argc; ++i) {
        const bool forBenchmark =
            i > 0 && benchmark == BenchmarkOptions::passedOn && std::strncmp(argv[i], "--benchmark_", 12) == 0;
        if (forBenchmark)
            argv[kept++] = argv[i];
        else
            own << QString::fromLocal8Bit(argv[i]);
    }
    argc = kept;
    argv[argc] = nullptr;
    const QString program = QCoreApplication::applicationName();
    if (!parser.parse(own)) {
        std::fprintf(stderr, "%s: %s (see %s --help)\n", qPrintable(program), qPrintable(parser.errorText()),
                     qPrintable(program));
        return 2;
    }
    // addHelpOption also registers --help-all, which the option it returns does not cover.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        if (benchmark == BenchmarkOptions::passedOn)
            std::fputs("\nGoogle Benchmark's options (--benchmark_filter=REGEX, --benchmark_repetitions=N, "
                       "--benchmark_format=json, ...) are passed on to it.\n",
                       stdout);
        return 0;
    }
    return std::nullopt;
}

int runBenchmarks(int &argc, char **argv)
{
    QCommandLineParser parser;
    if (const std::optional<int> end = parseCommandLine(parser, argc, argv, BenchmarkOptions::passedOn))
        return *end;
    benchmark::Initialize(&argc, argv);
    // Only --benchmark_ arguments are left by now, so this catches misspelt ones such as
    // --benchmark_fliter.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace lumara::bench
