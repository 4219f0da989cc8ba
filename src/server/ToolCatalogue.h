#pragma once

#include "server/Tools.h"

#include <QJsonArray>

namespace MCPServer {

/// What "tools/list" shows.
QJsonArray toolDefinitions();

/// Nothing when no tool has that name. An argument of the wrong type counts as not given.
std::optional<ToolOutcome> callTool(const QString &name, const QJsonObject &arguments, const Probe &probe);

} // namespace MCPServer
