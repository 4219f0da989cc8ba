#pragma once

#include <QStringList>

#include <optional>

/// The command-line tools of agents, in lower case.
inline const QStringList agentCLINames{"claude", "codex", "aider", "amp", "gemini", "goose", "opencode"};

/// Whether an executable of this name runs other people's scripts, so that it says nothing about whose work it does.
bool isInterpreter(const QString &name);

/// The agent that an interpreter runs with these arguments, its own name being the first.
std::optional<QString> agentRunAsScript(const QStringList &arguments);
