#pragma once

#include <QCommandLineParser>
#include <optional>

namespace lumara::bench {

// Runs the rest of the program in a child process whose temporary folder (TMPDIR) is a new
// folder inside the system's, and removes that folder when the child ends, however it ends:
// an abort, a crash, Ctrl+C or SIGTERM leave no files behind. Call it first in main, before any
// thread or Qt object exists. Returns in the child; the parent ends as the child did.
void runWithOwnTemporaryFolder();

// What the benchmark's command line passes on.
enum class BenchmarkOptions { passedOn, none };

// Parses the program's command line with parser, adding --help. With passedOn, Google
// Benchmark's --benchmark_* options are left in argv for benchmark::Initialize and the help
// says so. Returns the exit code to end with (0 after --help, which prints the help on stdout;
// 2 after an unknown option or a missing value, said in one line on stderr), or nullopt to go on.
std::optional<int> parseCommandLine(QCommandLineParser &parser, int &argc, char **argv, BenchmarkOptions benchmark);

// The whole run of a benchmark program with no options of its own, once its application
// exists: the command line parsed (--help, and Google Benchmark's options passed on), then
// every benchmark run. Returns the exit code.
int runBenchmarks(int &argc, char **argv);

} // namespace lumara::bench
