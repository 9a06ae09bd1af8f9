#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QStringList>
#include <vector>

namespace lumara::tool {

// A positional argument of a command, as its help lists it.
struct PositionalArgument {
    const char *name;
    const char *description;
    const char *syntax; // how the usage line writes it ("FILE", "[URL...]")
};

// One subcommand of lumara-tool. A command file defines a static ToolCommand, which
// registers it with the dispatcher in main(). Its options and positional arguments are one
// table: the parser reads the command line from it and prints the command's --help from it.
struct ToolCommand {
    using Run = int (*)(const QCommandLineParser &arguments);

    ToolCommand(const char *name, const char *summary, QList<QCommandLineOption> options,
                QList<PositionalArgument> positionals, Run run);

    const char *name;
    const char *summary;
    QList<QCommandLineOption> options;
    QList<PositionalArgument> positionals;
    Run run;
};

const std::vector<const ToolCommand *> &registeredCommands();

// Parses args (what follows the command's name) with the command's table and runs it. --help
// prints the command's help on stdout and returns 0; an unknown option or a missing value is
// said in one line on stderr and returns 2.
int runCommand(const ToolCommand &command, const QStringList &args);

// The help of a command, as --help prints it.
QString commandHelp(const ToolCommand &command);

// A wrong use of the command found after parsing: one line on stderr naming the command; returns
// 2, the exit code of a wrong use.
int usageError(const char *command, const QString &problem);

} // namespace lumara::tool
