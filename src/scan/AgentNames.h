#pragma once

#include "platform/AgentTools.h"

#include <optional>

struct AgentAppMarker {
    QStringView marker;
    QStringView name;
};

/// What the paths of the agents' desktop applications contain.
inline constexpr AgentAppMarker agentAppMarkers[] = {{u"/Claude.app/", u"Claude app"}, {u"/ChatGPT.app/", u"ChatGPT"}};

/// The agent's desktop application that an executable is a part of.
std::optional<QString> agentAppName(const QString &path);

/// Whether a process is one of `agentCLINames`, and not a desktop application of the same name.
bool isAgentCLI(const QString &name, const QString &path);

/// The agent's command-line tool that a process runs, in lower case, as its executable or its arguments tell: the
/// executable's name, the program that the arguments start, or the script that an interpreter runs. A process can
/// write its own arguments, so this is what it says it runs, not proof.
std::optional<QString> agentRunBy(const QString &executablePath, const QStringList &arguments);
