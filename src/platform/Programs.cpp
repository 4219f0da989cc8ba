#include "platform/Programs.h"

#include "base/Literals.h"
#include "base/Paths.h"

std::optional<QString> Programs::find(Tool tool) const
{
    return Shell::firstExecutable(candidates.value(tool));
}

ShellOutcome Programs::run(Tool tool, const QStringList &arguments, std::chrono::milliseconds timeout,
                           const ShellOptions &options) const
{
    if (const auto path = find(tool))
        return Shell::run(*path, arguments, timeout, options);
    const QString name = lastPathComponent(candidates.value(tool).value(0, u"The program"_s));
    return Failure{ShellError{name + u" is not installed"_s}};
}
