#include "scan/AgentNames.h"

#include "base/Paths.h"

std::optional<QString> agentAppName(const QString &path)
{
    for (const auto &[marker, name] : agentAppMarkers) {
        if (path.contains(marker))
            return name.toString();
    }
    return std::nullopt;
}

bool isAgentCLI(const QString &name, const QString &path)
{
    return agentCLINames.contains(name, Qt::CaseInsensitive) && !agentAppName(path);
}

std::optional<QString> agentRunBy(const QString &executablePath, const QStringList &arguments)
{
    for (const QString &program : {executablePath, arguments.value(0)}) {
        if (const QString name = lastPathComponent(program).toLower(); isAgentCLI(name, executablePath))
            return name;
    }
    const bool interprets =
        isInterpreter(lastPathComponent(executablePath)) || isInterpreter(lastPathComponent(arguments.value(0)));
    return interprets ? agentRunAsScript(arguments) : std::nullopt;
}
