#include "tools/tool_command.h"

#include <vector>

namespace lumara::tool {

namespace {
std::vector<const ToolCommand *> &registry()
{
    static std::vector<const ToolCommand *> commands;
    return commands;
}
} // namespace

ToolCommand::ToolCommand(const char *name, const char *usage, Run run) : name(name), usage(usage), run(run)
{
    registry().push_back(this);
}

const std::vector<const ToolCommand *> &registeredCommands()
{
    return registry();
}

QString optionValue(const QStringList &args, const QString &name, const QString &fallback)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.size())
        return fallback;
    return args.at(at + 1);
}

QStringList positionalArguments(const QStringList &args, const QStringList &valueOptions)
{
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (valueOptions.contains(args.at(i))) {
            ++i;
            continue;
        }
        positional << args.at(i);
    }
    return positional;
}

} // namespace lumara::tool
