#include "base/Json.h"
#include "base/JsonWriting.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "server/Figures.h"
#include "server/InexactTexts.h"
#include "server/Tools.h"

namespace MCPServer {

namespace {

constexpr qsizetype longestCommand = 300;
constexpr qsizetype shortIDLength = 12;
constexpr qsizetype mostOutsideProcesses = 10;

/// The chat above each listed process that does not listen.
using Spawns = QHash<int, std::optional<int>>;

Spawns spawnOrigins(const SnapshotScanResult &snapshot, const Probe &probe)
{
    const auto spawned =
        filtered(snapshot.allListeners(), [](const ProcessListener &process) { return process.port < 0; });
    if (spawned.isEmpty())
        return {};
    const ProcessRelationships relationships = probe.relationships().value_or(ProcessRelationships());
    // The tree is read after the scan, and names no chat that the scan did not see.
    QSet<int> chats = agentChatPIDs(relationships);
    const QList<int> seen =
        mapped(filtered(snapshot.allListeners(), &ProcessListener::isAgentChat), &ProcessListener::pid);
    chats.intersect(QSet<int>(seen.begin(), seen.end()));
    Spawns spawns;
    for (const ProcessListener &process : spawned)
        spawns.insert(process.pid, nearestAncestor(process.pid, chats, relationships.parentByPID));
    return spawns;
}

QString roleOf(const ProcessListener &process)
{
    if (process.port > 0)
        return u"listening on :"_s + QString::number(process.port);
    if (process.isAgentChat())
        return u"agent chat ("_s + process.command + u')';
    const QString agent = process.agentChat.isEmpty() ? u"an agent"_s : process.agentChat;
    return u"started by "_s + agent + (agent.endsWith(u"app") ? QString() : u" chat"_s);
}

QJsonObject describeProcess(const ProcessListener &process, const Spawns &spawns)
{
    QJsonObject entry{
        {u"pid"_s, process.pid},
        {u"command"_s, firstCharacters(process.command, longestCommand)},
        {u"role"_s, roleOf(process)},
        {u"cpuPercent"_s, rounded(process.cpuPercent)},
        {u"memoryMB"_s, megabytes(process.residentMemoryBytes)},
        {u"lowPriority"_s, process.nice > 0},
        {u"suspended"_s, process.isStopped()},
        {u"filedUnderFolder"_s, process.filingPath()},
        {u"app"_s, jsonOrLeftOut(process.ownerName())},
        {u"chatPID"_s, jsonOrLeftOut(spawns.value(process.pid))},
    };
    if (!process.ownWorkingDirectory.isEmpty() && !pathContains(process.filingPath(), process.ownWorkingDirectory))
        entry.insert(u"ownFolder", process.ownWorkingDirectory);
    return entry;
}

QJsonArray describeProcesses(const QList<ProcessListener> &processes, const Spawns &spawns)
{
    return jsonArray(processes, [&](const ProcessListener &process) { return describeProcess(process, spawns); });
}

QJsonObject describeContainer(const ContainerSnapshot &container)
{
    return {
        {u"name"_s, container.name},
        {u"id"_s, container.id.left(shortIDLength)},
        {u"composeProject"_s, container.composeProject},
        {u"composeService"_s, container.composeService},
        {u"state"_s, container.state},
        {u"cpuPercent"_s, rounded(container.cpuPercent)},
        {u"memoryMB"_s, megabytes(container.residentMemoryBytes)},
    };
}

QJsonObject describeWorktree(const WorktreeSnapshot &worktree, const RuntimeScopeSnapshot &runtime,
                             const Spawns &spawns)
{
    QJsonObject entry{
        {u"path"_s, worktree.path},
        {u"branch"_s, worktree.branch},
        {u"isMainCheckout"_s, worktree.isMainCheckout},
        {u"lastActivity"_s, jsonOrNull(worktree.lastActivity, isoText)},
        {u"cpuPercent"_s, rounded(runtime.totalCPUPercent())},
        {u"memoryMB"_s, megabytes(runtime.totalResidentMemoryBytes())},
        {u"processes"_s, describeProcesses(runtime.processes(), spawns)},
        {u"containers"_s, jsonArray(runtime.containers, describeContainer)},
    };
    // So that an agent does not take the path for the folder whose name is the repaired text.
    if (!worktree.hasExactPath())
        entry.insert(u"note", unreadablePathReason() + u'.');
    return entry;
}

/// Nothing when none of its worktrees is to be listed.
std::optional<QJsonObject> describeProject(const ProjectSnapshot &project, const RunningQuery &query,
                                           const Spawns &spawns)
{
    QJsonArray worktrees;
    double cpuPercent = 0;
    quint64 memoryBytes = 0;
    for (const WorktreeSnapshot &worktree : project.worktrees) {
        const RuntimeScopeSnapshot runtime = project.runtime(worktree);
        if (runtime.listeners.isEmpty() && runtime.containers.isEmpty() && !query.includeIdle)
            continue;
        worktrees << describeWorktree(worktree, runtime, spawns);
        cpuPercent += runtime.totalCPUPercent();
        memoryBytes += runtime.totalResidentMemoryBytes();
    }
    if (worktrees.isEmpty())
        return std::nullopt;
    return QJsonObject{
        {u"name"_s, project.name},
        {u"rootPath"_s, project.rootPath},
        {u"cpuPercent"_s, rounded(cpuPercent)},
        {u"memoryMB"_s, megabytes(memoryBytes)},
        {u"worktrees"_s, worktrees},
    };
}

QJsonObject describeOutside(const SnapshotScanResult &snapshot, const Spawns &spawns)
{
    QList<ProcessListener> processes = snapshot.unownedListeners;
    std::ranges::stable_sort(processes, isBusier);
    const auto containers = filtered(snapshot.unownedContainers, &ContainerSnapshot::isActive);
    return {
        {u"processes"_s, describeProcesses(processes.mid(0, mostOutsideProcesses), spawns)},
        {u"containers"_s, jsonArray(containers, describeContainer)},
    };
}

} // namespace

QJsonObject running(const RunningQuery &query, const Probe &probe)
{
    const SnapshotScanResult snapshot = probe.scan();
    const Spawns spawns = spawnOrigins(snapshot, probe);

    QList<QJsonObject> projects;
    for (const ProjectSnapshot &project : snapshot.projects) {
        if (!query.project.keeps(project.name, project.rootPath))
            continue;
        if (const auto entry = describeProject(project, query, spawns))
            projects << *entry;
    }
    std::ranges::stable_sort(projects, std::greater(),
                             [](const QJsonObject &project) { return project[u"cpuPercent"].toDouble(); });

    QJsonObject result{
        {u"scannedAt"_s, isoText(QDateTime::currentDateTimeUtc())},
        {u"projects"_s, jsonArray(projects)},
        {u"issues"_s, jsonArray(snapshot.issues, &ScanIssue::message)},
    };
    if (query.project.text.isEmpty())
        result.insert(u"outsideProjects", describeOutside(snapshot, spawns));
    return withInexactTextsMarked(result);
}

} // namespace MCPServer
