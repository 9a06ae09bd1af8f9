#include "tools/tool_command.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstring>

using lumara::tool::registeredCommands;

static int usage()
{
    std::fprintf(stderr, "usage: lumara-tool COMMAND [ARGS...]\n\ncommands:\n");
    for (const auto *command : registeredCommands())
        std::fprintf(stderr, "  %s\n", command->usage);
    return 2;
}

int main(int argc, char **argv)
{
    // Commands that render or play need a GUI application; none opens a window.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString name = args.takeFirst();
    for (const auto *command : registeredCommands()) {
        if (name == QLatin1String(command->name))
            return command->run(args);
    }
    return usage();
}
