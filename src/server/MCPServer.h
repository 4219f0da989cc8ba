#pragma once

#include "server/Tools.h"

/// The query server for agents: the Model Context Protocol, one JSON-RPC message a line. It keeps no state.
namespace MCPServer {

/// The version that "initialize" tells: the one that this copy was built as.
extern const QString appVersion;

/// Answers standard input on standard output, until the one ends or nobody reads the other.
void run(const Probe &probe);

/// The reply to one line, without a line end, or nothing when none is due.
std::optional<QByteArray> reply(const QByteArray &line, const Probe &probe);

/// The result of "tools/call". A tool's result that JSON cannot hold is an error too.
QJsonObject toolResult(const ToolOutcome &outcome);

} // namespace MCPServer
