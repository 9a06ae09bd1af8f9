/*
 * Keeps the list of the tool's subcommands and runs the one that main() picks. Each ToolCommand
 * adds its own address to the list as it is constructed, during static initialisation, so the list
 * is filled before main() reads it. Running a command and printing its help both set up their
 * parser through describe, which keeps the accepted options and the documented ones the same.
 * After a successful parse the command's own function takes over, and its return value is passed
 * back as the exit code.
 */
#include "tools/tool_command.h"

#include <QCoreApplication>
#include <cstdio>
#include <vector>

namespace lumara::tool {

namespace {

std::vector<const ToolCommand *> &registry()
{
    // A static inside the function is built on the first call. Commands in other source files
    // register in no fixed order, and a vector at namespace scope might not be constructed yet
    // when the first one does.
    static std::vector<const ToolCommand *> commands;
    return commands;
}

// A parser holding the command's table, with --help.
void describe(const ToolCommand &command, QCommandLineParser &parser)
{
    parser.setApplicationDescription(QString::fromUtf8(command.summary));
    parser.addHelpOption();
    parser.addOptions(command.options);
    for (const PositionalArgument &argument : command.positionals)
        parser.addPositionalArgument(QString::fromUtf8(argument.name), QString::fromUtf8(argument.description),
                                     QString::fromUtf8(argument.syntax));
}

} // namespace

ToolCommand::ToolCommand(const char *name, const char *summary, QList<QCommandLineOption> options,
                         QList<PositionalArgument> positionals, Run run)
    : name(name), summary(summary), options(std::move(options)), positionals(std::move(positionals)), run(run)
{
    // Stores the address, not a copy, so a command must live as long as the list is used, as a
    // static object does.
    registry().push_back(this);
}

const std::vector<const ToolCommand *> &registeredCommands()
{
    return registry();
}

QString commandHelp(const ToolCommand &command)
{
    QCommandLineParser parser;
    describe(command, parser);
    // The usage line names the command: "Usage: lumara-tool check [options] ...".
    QString help = parser.helpText();
    const QString program = QCoreApplication::applicationName();
    // Only the first occurrence, the one in the usage line, is extended. If the program was
    // started under a name that does not contain the application name, the help stays as Qt wrote
    // it.
    const qsizetype at = help.indexOf(program);
    if (at >= 0)
        help.insert(at + program.size(), QLatin1Char(' ') + QString::fromUtf8(command.name));
    return help;
}

int usageError(const char *command, const QString &problem)
{
    const QString program = QCoreApplication::applicationName();
    std::fprintf(stderr, "%s %s: %s (see %s %s --help)\n", qPrintable(program), command, qPrintable(problem),
                 qPrintable(program), command);
    return 2;
}

int runCommand(const ToolCommand &command, const QStringList &args)
{
    QCommandLineParser parser;
    describe(command, parser);
    // parse takes the first string for the program's name and skips it, so one is put in front;
    // without it the command's first argument would be lost.
    if (!parser.parse(QStringList {QCoreApplication::applicationName()} + args))
        return usageError(command.name, parser.errorText());
    // Looked at before the command runs, so --help works even when required arguments are absent.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(commandHelp(command)), stdout);
        return 0;
    }
    return command.run(parser);
}

} // namespace lumara::tool
