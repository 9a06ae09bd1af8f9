#pragma once

#include <QStringList>
#include <vector>

namespace lumara::tool {

// One subcommand of lumara-tool. A command file defines a static ToolCommand, which
// registers it with the dispatcher in main().
struct ToolCommand {
    using Run = int (*)(const QStringList &args);

    ToolCommand(const char *name, const char *usage, Run run);

    const char *name;
    const char *usage;
    Run run;
};

const std::vector<const ToolCommand *> &registeredCommands();

// Value of "--name VALUE" in args, or fallback when absent.
QString optionValue(const QStringList &args, const QString &name, const QString &fallback = {});
// args without any "--name VALUE" pairs for the given option names.
QStringList positionalArguments(const QStringList &args, const QStringList &valueOptions);

} // namespace lumara::tool
