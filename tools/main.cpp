// lumara-tool COMMAND [ARGS...]: the maintainers' tool. `lumara-tool --help` lists the
// commands, `lumara-tool COMMAND --help` a command's options, both from the commands' tables.
#include "tools/tool_command.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>

namespace {

using lumara::tool::registeredCommands;

QString commandList()
{
    QString list = QStringLiteral("The maintainers' tool of the Lumara reader.\n\nCommands:\n");
    for (const auto *command : registeredCommands())
        list += QStringLiteral("  %1%2\n")
                    .arg(QString::fromUtf8(command->name), -12)
                    .arg(QString::fromUtf8(command->summary));
    return list;
}

int usageError(const QString &problem)
{
    std::fprintf(stderr, "lumara-tool: %s (see lumara-tool --help)\n", qPrintable(problem));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Commands that render or play need a GUI application; none opens a window.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumara-tool"));

    QCommandLineParser parser;
    parser.setApplicationDescription(commandList());
    const QCommandLineOption help = parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("one of the commands above"),
                                 QStringLiteral("COMMAND [ARGS...]"));
    // What follows the command is the command's own.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return usageError(QStringLiteral("no command given"));
    const QString name = args.takeFirst();
    for (const auto *command : registeredCommands()) {
        if (name == QLatin1String(command->name))
            return lumara::tool::runCommand(*command, args);
    }
    return usageError(QStringLiteral("unknown command \"%1\"").arg(name));
}
