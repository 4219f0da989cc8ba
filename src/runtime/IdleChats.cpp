#include "runtime/IdleChats.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "runtime/StartTimes.h"
#include "scan/AgentNames.h"

#include <QDir>

#include <unistd.h>

namespace LeftoverScanner {
namespace {

constexpr std::chrono::milliseconds shortestIdleTime = 1h;
constexpr double busyChildrenPercent = 5;
constexpr qsizetype mostChildNames = 4;
constexpr qint64 largestSessionFile = 1 << 20;
/// The agent that keeps the sessions folder.
constexpr QStringView agent = u"claude";

/// "node ×3, npm".
QString childSummary(const QList<ProcessRow> &children)
{
    QMap<QString, int> counts;
    for (const ProcessRow &child : children)
        ++counts[lastPathComponent(child.program())];
    QStringList names = counts.keys();
    std::ranges::stable_sort(names, std::greater(), [&](const QString &name) { return counts.value(name); });
    const auto withCount = [&](const QString &name) -> QString {
        return counts.value(name) == 1 ? name : name + u" ×"_s + QString::number(counts.value(name));
    };
    return mapped(names.mid(0, mostChildNames), withCount).join(u", ");
}

std::optional<IdleChat> idleChat(const Host &host, const QString &path, const ProcessForest &processes,
                                 const QDateTime &now)
{
    const auto session = readSession(path);
    if (!session || !session->isIdle())
        return std::nullopt;
    const ProcessRow *chat = processes.find(session->pid);
    if (!chat || !session->procStart || !sameStart(*session->procStart, chat->startTime))
        return std::nullopt;
    // A chat that another user runs is not ours to end, whoever wrote the file.
    if (chat->uid != int(getuid()))
        return std::nullopt;
    if (!runsTheAgent(host, *chat))
        return std::nullopt;
    const auto stamp = session->stamp();
    if (!stamp || *stamp < 0 || *stamp > double(now.toMSecsSinceEpoch() - shortestIdleTime.count()))
        return std::nullopt;
    const QList<ProcessRow> children = processes.descendants(chat->pid);
    if (summed(children, &ProcessRow::cpuPercent) >= busyChildrenPercent)
        return std::nullopt;

    return IdleChat{
        .pid = chat->pid,
        .title = session->name.value_or(u"Claude Code chat"_s),
        .workingDirectory = session->cwd.value_or(QString()),
        .startTime = chat->startTime,
        .startStamp = chat->startStamp,
        .idleSince = QDateTime::fromMSecsSinceEpoch(qint64(*stamp), Qt::UTC),
        .chatBytes = footprintOf({*chat}, *host.supervision),
        .childBytes = footprintOf(children, *host.supervision),
        .childCount = int(children.size()),
        .childSummary = childSummary(children),
        .sessionFile = path,
        .statusUpdatedAt = *stamp,
        .entrypoint = session->entrypoint.value_or(QString()),
    };
}

} // namespace

std::optional<SessionFile> parseSession(const QByteArray &bytes)
{
    return decodeJson(bytes, [](JsonReader &json) {
        return SessionFile{
            .pid = json.required<int>(u"pid"),
            .cwd = json.optional<QString>(u"cwd"),
            .procStart = json.optional<QString>(u"procStart"),
            .name = json.optional<QString>(u"name"),
            .status = json.optional<QString>(u"status"),
            .statusUpdatedAt = json.optional<double>(u"statusUpdatedAt"),
            .updatedAt = json.optional<double>(u"updatedAt"),
            .entrypoint = json.optional<QString>(u"entrypoint"),
        };
    });
}

std::optional<SessionFile> readSession(const QString &path)
{
    const auto bytes = readFile(path, largestSessionFile);
    return bytes ? parseSession(*bytes) : std::nullopt;
}

bool runsTheAgent(const Host &host, const ProcessRow &process)
{
    QStringList arguments = host.processes->processArguments({process.pid}).value(process.pid);
    if (arguments.isEmpty())
        arguments = process.commandLine.split(u' ', Qt::SkipEmptyParts);
    return agentRunBy(process.path(), arguments) == agent;
}

QList<IdleChat> idleChats(const Host &host, const ProcessForest &processes, const QDateTime &now)
{
    const QDir folder(host.places.home + u"/.claude/sessions"_s);
    QList<IdleChat> chats;
    for (const QString &name : folder.entryList({u"*.json"_s}, QDir::Files | QDir::Hidden | QDir::CaseSensitive)) {
        if (const auto chat = idleChat(host, folder.filePath(name), processes, now))
            chats << *chat;
    }
    std::ranges::stable_sort(chats, {}, &IdleChat::statusUpdatedAt);
    return chats;
}

} // namespace LeftoverScanner
