#pragma once

#include <QByteArray>
#include <QJsonValue>

#include <optional>

namespace MCPServer {

/// The text of the member "id" of a JSON object, exactly as the line holds it, or nothing when it has none. A client
/// matches a reply by its id, and a number read into a double loses what lies beyond 2^53. The line must be a valid
/// JSON object; of several members named "id" the last counts, as for the parser.
std::optional<QByteArray> requestIdText(const QByteArray &object);

/// What a reply writes as its id: the text that the line holds, where that is JSON by the letter on one line, else the
/// value that was read from it, written anew. The parser lets through escapes that JSON has not, control characters
/// and bytes that are not UTF-8, which written back would make the reply no JSON, or two lines.
QByteArray replyIdText(const QByteArray &line, const QJsonValue &id);

} // namespace MCPServer
