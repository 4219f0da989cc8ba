#include "server/MCPServer.h"

#include "base/Json.h"
#include "platform/Words.h"
#include "server/RequestId.h"
#include "server/RequestLines.h"
#include "server/ToolCatalogue.h"

#include <QJsonDocument>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace MCPServer {

const QString appVersion = QStringLiteral(TESSARUNE_VERSION);

namespace {

enum class ErrorCode { parseError = -32700, invalidRequest = -32600, methodNotFound = -32601, invalidParams = -32602 };

struct ProtocolError {
    ErrorCode code;
    QString message;
};

using Answer = Result<QJsonObject, ProtocolError>;

/// The first is for a client that asks for none of them.
const QStringList protocolVersions{u"2025-06-18"_s, u"2025-03-26"_s, u"2024-11-05"_s};

const QString instructions =
    u"Tessarune's live view of development work on this Mac: running dev servers, Docker containers, agent chats and the heavy processes those chats start, grouped by project and worktree. A process an agent chat started is filed under the chat's folder, not its own, so a render running in a temp folder shows up on the worktree its chat was opened in. Read-only."_s;

/// Where the value holds a number that is not finite, as in "topApps.2.cpuPercent", or nothing when it holds none.
/// Qt would write such a number as null, which here means "not known".
std::optional<QString> unencodablePart(const QJsonValue &value, const QString &path = {})
{
    const auto below = [&](const QString &key) { return path.isEmpty() ? key : path + u'.' + key; };
    if (value.isObject()) {
        const QJsonObject members = value.toObject();
        for (auto member = members.begin(); member != members.end(); ++member) {
            if (auto part = unencodablePart(member.value(), below(member.key())))
                return part;
        }
    } else if (value.isArray()) {
        const QJsonArray elements = value.toArray();
        for (qsizetype index = 0; index < elements.size(); ++index) {
            if (auto part = unencodablePart(elements[index], below(QString::number(index))))
                return part;
        }
    } else if (value.isDouble() && !std::isfinite(value.toDouble())) {
        return path;
    }
    return std::nullopt;
}

QJsonObject initialize(const QJsonObject &params)
{
    const QString asked = params[u"protocolVersion"].toString();
    return {
        {u"protocolVersion"_s, protocolVersions.contains(asked) ? asked : protocolVersions.first()},
        {u"capabilities"_s, QJsonObject{{u"tools"_s, QJsonObject{{u"listChanged"_s, false}}}}},
        {u"serverInfo"_s, QJsonObject{{u"name"_s, u"tessarune"_s}, {u"version"_s, appVersion}}},
        {u"instructions"_s, platformWords(instructions)},
    };
}

Answer call(const QJsonObject &params, const Probe &probe)
{
    const QString name = params[u"name"].toString();
    if (const auto outcome = callTool(name, params[u"arguments"].toObject(), probe))
        return toolResult(*outcome);
    return Failure{ProtocolError{ErrorCode::invalidParams, u"Unknown tool: "_s + name}};
}

Answer answer(const QString &method, const QJsonObject &params, const Probe &probe)
{
    if (method == u"initialize")
        return initialize(params);
    if (method == u"ping")
        return QJsonObject();
    if (method == u"tools/list")
        return QJsonObject{{u"tools"_s, toolDefinitions()}};
    if (method == u"tools/call")
        return call(params, probe);
    return Failure{ProtocolError{ErrorCode::methodNotFound, u"Method not found: "_s + method}};
}

/// The id goes back as the text that it was, written in by hand, for Qt would read a large number into a double.
QByteArray envelope(const QByteArray &idText, const Answer &answer)
{
    const QJsonObject error{{u"code"_s, answer ? 0 : int(answer.error().code)},
                            {u"message"_s, answer ? QString() : answer.error().message}};
    return R"({"jsonrpc":"2.0","id":)" + idText + (answer ? R"(,"result":)" : R"(,"error":)")
        + compactJson(answer ? *answer : error) + '}';
}

QByteArray parseError()
{
    return envelope("null", Failure{ProtocolError{ErrorCode::parseError, u"Parse error"_s}});
}

/// Blanks and tabs alone, Unicode's other spaces included, are no request.
bool isBlank(const QByteArray &line)
{
    const bool hasOtherText =
        std::ranges::any_of(line, [](char byte) { return uchar(byte) < 0x80 && !QChar::isSpace(uchar(byte)); });
    return !hasOtherText && QString::fromUtf8(line).trimmed().isEmpty();
}

bool writeWhole(int descriptor, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), size_t(bytes.size()));
        if (written < 0 && errno != EINTR)
            return false;
        bytes = bytes.sliced(std::max<ssize_t>(written, 0));
    }
    return true;
}

} // namespace

QJsonObject toolResult(const ToolOutcome &outcome)
{
    if (const auto part = outcome ? unencodablePart(*outcome) : std::nullopt) {
        return toolResult(Failure{ToolProblem{u"Internal error: unencodable reply. The figure at %1 could not be read, "
                                              "so nothing of the answer was sent."_s.arg(*part)}});
    }
    const QString text =
        outcome ? QString::fromUtf8(QJsonDocument(*outcome).toJson().trimmed()) : outcome.error().message;
    return {
        {u"content"_s, QJsonArray{QJsonObject{{u"type"_s, u"text"_s}, {u"text"_s, text}}}},
        {u"isError"_s, !outcome},
    };
}

std::optional<QByteArray> reply(const QByteArray &line, const Probe &probe)
{
    if (isBlank(line))
        return std::nullopt;
    const auto request = parseJsonObject(line);
    if (!request)
        return parseError();
    // A notification gets no answer, whatever it holds.
    if (!request->contains(u"id"))
        return std::nullopt;
    const QByteArray id = replyIdText(line, request->value(u"id"));
    // Without a method there is nothing to answer, but a client waits for its id.
    const QJsonValue method = request->value(u"method");
    if (!method.isString())
        return envelope(id, Failure{ProtocolError{ErrorCode::invalidRequest, u"Invalid Request"_s}});
    return envelope(id, answer(method.toString(), request->value(u"params").toObject(), probe));
}

void run(const Probe &probe)
{
    // With standard output closed, the next file that we open would take its number and receive the replies.
    if (::fcntl(STDOUT_FILENO, F_GETFD) < 0)
        return;
    // A client that has gone shows as a failed write. Unlike SIG_IGN, a handler does not pass to the programs we start.
    std::signal(SIGPIPE, [](int) {});

    RequestLines lines(STDIN_FILENO);
    while (const auto line = lines.next()) {
        if (line->isBlank)
            continue;
        const auto text = line->isTooLong ? parseError() : reply(line->bytes, probe);
        if (text && !writeWhole(STDOUT_FILENO, *text + '\n'))
            return;
    }
}

} // namespace MCPServer
