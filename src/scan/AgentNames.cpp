#include "scan/AgentNames.h"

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
