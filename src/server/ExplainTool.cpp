#include "base/JsonWriting.h"
#include "base/Text.h"
#include "scan/AgentNames.h"
#include "scan/Filing.h"
#include "server/Figures.h"
#include "server/InexactTexts.h"
#include "server/Tools.h"

#include <utility>

#include <unistd.h>

namespace MCPServer {

namespace {

constexpr qsizetype mostAncestors = 20;
constexpr qsizetype longestAncestorCommand = 160;
constexpr qsizetype longestChatCommand = 200;

struct Owner {
    QString projectName;
    /// None when the folder lies in the project but in none of its worktrees.
    std::optional<WorktreeSnapshot> worktree;
};

/// What one call has read about its process.
struct Findings {
    int pid = 0;
    ProcessRelationships relationships;
    QList<int> ancestors;
    QHash<int, QStringList> arguments;
    std::optional<ProcessUsage> usage;
    QString ownFolder;
    bool isChat = false;
    std::optional<AgentOrigins::Origin> origin;
    QString chatFolder;
    std::optional<Owner> owner;
    bool isShownAsRow = false;
    /// What the scan could not read, so that the filing is not taken for more than it is.
    QStringList issues;

    bool wasStartedByChat() const { return origin && origin->kind == AgentOrigins::Kind::chat; }
    const QString &filingFolder() const { return chatFolder.isEmpty() ? ownFolder : chatFolder; }
    QString commandLineOf(int process) const { return arguments.value(process).join(u' '); }
};

QList<int> ancestorsOf(int pid, const QHash<int, int> &parents)
{
    QList<int> ancestors;
    while (pid != 1 && parents.value(pid) >= 1 && ancestors.size() < mostAncestors) {
        pid = parents[pid];
        ancestors << pid;
    }
    return ancestors;
}

/// The project and worktree under which the scan files the process, by the scan's own rules: by its working folder as
/// the process itself reaches it, where the scan read that.
std::optional<Owner> ownerOf(const ProcessListener &process, const SnapshotScanResult &snapshot)
{
    if (process.workingDirectory.isEmpty())
        return std::nullopt;
    for (const ProjectSnapshot &project : filed(snapshot.projects, {}, {process}, snapshot.folderUsers).projects) {
        if (project.listeners.isEmpty())
            continue;
        const auto path = project.owningWorktreePath(project.listeners.first().filingPath());
        const WorktreeSnapshot *worktree = path ? project.worktreeAt(*path) : nullptr;
        return Owner{project.name, worktree ? std::optional(*worktree) : std::nullopt};
    }
    return std::nullopt;
}

Findings investigate(int pid, const ProcessRelationships &relationships, const Probe &probe)
{
    Findings found{
        .pid = pid, .relationships = relationships, .ancestors = ancestorsOf(pid, relationships.parentByPID)};
    found.arguments = probe.arguments(QList{pid} + found.ancestors);
    if (const auto usage = probe.usage(); usage.contains(pid))
        found.usage = usage[pid];
    found.ownFolder = probe.workingDirectory(pid);

    const AgentOrigins origins(relationships);
    found.isChat = origins.isChat(pid);
    found.origin = origins.startedBy(pid);
    if (found.wasStartedByChat())
        found.chatFolder = probe.workingDirectory(found.origin->pid);

    const SnapshotScanResult snapshot = probe.scan();
    // A row with the pid may be of a process that has ended since, and whose pid went to this one: without the
    // process's own start time no row can be told to be its.
    const auto isThisProcess = [&](const ProcessListener &row) {
        return row.pid == pid && found.usage
            && ProcessIdentity{pid, found.usage->startTime, found.usage->startStamp}.is(
                {pid, row.startTime, row.startStamp});
    };
    const QList<ProcessListener> rows = snapshot.allListeners();
    const auto row = std::ranges::find_if(rows, isThisProcess);
    found.isShownAsRow = row != rows.end();
    const int filingPID = found.wasStartedByChat() ? found.origin->pid : pid;
    found.owner =
        ownerOf(found.isShownAsRow ? *row : ProcessListener{.pid = filingPID, .workingDirectory = found.filingFolder()},
                snapshot);
    found.issues = mapped(snapshot.issues, &ScanIssue::message);
    if (found.ownFolder.isEmpty()) {
        found.issues.prepend(u"The working folder of process %1 could not be read, so where it works is unknown."_s.arg(
            QString::number(pid)));
    }
    return found;
}

/// The scan lists only the user's own processes, and neither us nor what we start.
bool mayBeListed(const Findings &found)
{
    const QHash<int, QString> &paths = found.relationships.pathByPID;
    const QString ours = paths.value(int(getpid()));
    const auto isOurs = [&](int process) { return !ours.isEmpty() && paths.value(process) == ours; };
    return found.usage && found.usage->userID == int(getuid()) && found.pid != int(getpid()) && !isOurs(found.pid)
        && !isOurs(found.relationships.parentByPID.value(found.pid));
}

QString chatSentences(const Findings &found)
{
    const QString folder = found.chatFolder.isEmpty() ? u"an unknown folder"_s : found.chatFolder;
    const QString opened = u"Started by a %1 chat (pid %2) opened in %3."_s.arg(
        found.origin->name, QString::number(found.origin->pid), folder);
    // Without the chat's folder it is filed by its own after all.
    if (found.ownFolder.isEmpty() || found.ownFolder == found.filingFolder())
        return opened;
    return opened + u" Velk Zeduv files a chat's processes under the chat's folder, not their own ("_s + found.ownFolder
        + u"), so it counts toward the worktree the chat was opened in."_s;
}

QString originSentence(const Findings &found)
{
    if (found.isChat)
        return u"This is an agent chat itself; its folder ties it to a worktree."_s;
    if (found.wasStartedByChat())
        return chatSentences(found);
    if (const auto app = agentAppName(found.relationships.pathByPID.value(found.pid)))
        return u"This is part of "_s + *app + u" itself, not work it started, so it is filed by its own folder."_s;
    if (found.origin)
        return u"Started from "_s + found.origin->name + u", so it is filed by its own folder."_s;
    return u"No agent chat or agent app started it; it is filed by its own folder."_s;
}

QString why(const Findings &found)
{
    QStringList sentences{originSentence(found)};
    if (const auto &owner = found.owner; owner && owner->worktree) {
        sentences << u"That folder belongs to %1, worktree %2 on branch %3."_s.arg(
            owner->projectName, owner->worktree->path, owner->worktree->branch);
    } else if (owner) {
        sentences << u"That folder belongs to %1, in none of its worktrees."_s.arg(owner->projectName);
    } else if (!found.filingFolder().isEmpty()) {
        sentences << u"That folder is outside every project under Velk Zeduv's project roots."_s;
    }
    if (found.origin && !found.isShownAsRow && mayBeListed(found))
        sentences << u"It gets its own row only while it uses 20%+ CPU or 500 MB+ memory."_s;
    if (found.usage && found.usage->nice > 0) {
        sentences << u"It runs at nice "_s + QString::number(found.usage->nice)
                + u", so it yields the CPU to anything at normal priority (the dashboard's \"low priority\" tag)."_s;
    }
    return sentences.join(u' ');
}

QJsonValue describeOrigin(const Findings &found)
{
    if (!found.origin)
        return QJsonValue::Null;
    QJsonObject entry{
        {u"kind"_s, found.wasStartedByChat() ? u"agent chat"_s : u"agent app"_s},
        {u"name"_s, found.origin->name},
        {u"pid"_s, found.origin->pid},
    };
    if (found.wasStartedByChat()) {
        entry.insert(u"workingDirectory", found.chatFolder);
        entry.insert(u"command", firstCharacters(found.commandLineOf(found.origin->pid), longestChatCommand));
    }
    return entry;
}

QJsonObject describeOwner(const Owner &owner)
{
    return {
        {u"project"_s, owner.projectName},
        {u"worktree"_s, jsonOrNull(owner.worktree, &WorktreeSnapshot::path)},
        {u"branch"_s, jsonOrNull(owner.worktree, &WorktreeSnapshot::branch)},
        {u"isMainCheckout"_s, owner.worktree && owner.worktree->isMainCheckout},
    };
}

QJsonObject describe(const Findings &found)
{
    const QHash<int, QString> &names = found.relationships.commandByPID;
    const auto describeAncestor = [&](int pid) {
        return QJsonObject{
            {u"pid"_s, pid},
            {u"name"_s, names.value(pid)},
            {u"command"_s, firstCharacters(found.commandLineOf(pid), longestAncestorCommand)},
        };
    };
    const auto cpuPercent = [](const ProcessUsage &usage) { return rounded(usage.cpuPercent); };
    const auto memory = [](const ProcessUsage &usage) { return megabytes(usage.residentMemoryBytes); };
    const QString commandLine = found.commandLineOf(found.pid);
    return {
        {u"pid"_s, found.pid},
        {u"command"_s, commandLine.isEmpty() ? names.value(found.pid) : commandLine},
        {u"executable"_s, found.relationships.pathByPID.value(found.pid)},
        {u"cpuPercent"_s, jsonOrNull(found.usage, cpuPercent)},
        {u"memoryMB"_s, jsonOrNull(found.usage, memory)},
        {u"nice"_s, jsonOrNull(found.usage, &ProcessUsage::nice)},
        {u"startTime"_s, jsonOrNull(found.usage, &ProcessUsage::startTime)},
        {u"workingDirectory"_s, found.ownFolder},
        {u"ancestors"_s, jsonArray(found.ancestors, describeAncestor)},
        {u"startedBy"_s, describeOrigin(found)},
        {u"filedUnder"_s, jsonOrNull(found.owner, describeOwner)},
        {u"shownAsRow"_s, found.isShownAsRow},
        {u"why"_s, why(found)},
        {u"issues"_s, jsonArray(found.issues)},
    };
}

} // namespace

ToolOutcome explain(qint64 pid, const Probe &probe)
{
    const auto relationships = probe.relationships();
    if (!relationships)
        return unreadableProcesses(u"nothing is known about process %1."_s.arg(pid));
    if (!std::in_range<int>(pid) || !relationships->parentByPID.contains(int(pid)))
        return Failure{ToolProblem{u"No process %1 is running."_s.arg(pid)}};
    return withInexactTextsMarked(describe(investigate(int(pid), *relationships, probe)));
}

} // namespace MCPServer
