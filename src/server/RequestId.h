#pragma once

#include <QByteArray>

#include <optional>

namespace MCPServer {

/// The text of the member "id" of a JSON object, exactly as the line holds it, or nothing when it has none. A client
/// matches a reply by its id, and a number read into a double loses what lies beyond 2^53. The line must be a valid
/// JSON object; of several members named "id" the last counts, as for the parser.
std::optional<QByteArray> requestIdText(const QByteArray &object);

} // namespace MCPServer
