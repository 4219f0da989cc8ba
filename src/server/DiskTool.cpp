#include "base/Json.h"
#include "base/JsonWriting.h"
#include "server/Figures.h"
#include "server/Tools.h"

#include <functional>

namespace MCPServer {

namespace {

constexpr std::chrono::seconds oldestReport = 6h;
constexpr qsizetype mostOthers = 10;

constexpr std::pair<QStringView, QStringView> pruneCommands[] = {
    {u"Build Cache", u"docker builder prune"},
    {u"Images", u"docker image prune -a"},
    {u"Containers", u"docker container prune"},
    {u"Local Volumes", u"docker volume prune (deletes the data in unused volumes)"},
};

QJsonObject describeUsers(const WorktreeStorage::Users &users)
{
    return {{u"name"_s, users.name}, {u"pids"_s, jsonArray(users.pids)}};
}

QJsonObject describePullRequest(const PullRequestRef &pullRequest)
{
    return {{u"number"_s, pullRequest.number}, {u"state"_s, pullRequest.stateWord()}, {u"url"_s, pullRequest.url}};
}

QJsonObject describeWorktree(const QDateTime &now, const WorktreeStorage &worktree)
{
    const auto daysAgo = [&](const QDateTime &time) { return daysSince(time, now); };
    QJsonObject entry{
        {u"path"_s, worktree.path},
        {u"project"_s, worktree.projectName},
        {u"branch"_s, worktree.branch},
        {u"isMainCheckout"_s, worktree.isMainCheckout},
        {u"sizeMB"_s, jsonOrNull(worktree.bytes, megabytes)},
        {u"merged"_s, jsonOrNull(worktree.mergeEvidence())},
        {u"pullRequest"_s, jsonOrLeftOut(worktree.pullRequest, describePullRequest)},
        {u"modifiedFiles"_s, jsonOrNull(worktree.modifiedCount)},
        {u"untrackedFiles"_s, jsonOrNull(worktree.untrackedCount)},
        {u"unpushedCommits"_s, jsonOrNull(worktree.unpushedCount)},
        {u"lastCommitDaysAgo"_s, jsonOrNull(worktree.lastCommitAt, daysAgo)},
        {u"safeToRemove"_s, worktree.isSafeToRemove()},
    };
    // They are counted among the untracked files, yet they are no work and go with the worktree.
    if (worktree.cacheFolderCount > 0)
        entry.insert(u"untrackedCacheFolders", *worktree.cacheFolderCount);
    if (worktree.isInUse())
        entry.insert(u"inUseBy", jsonArray(worktree.inUseSummary(), describeUsers));
    if (const auto reason = worktree.reasonKept())
        entry.insert(u"keptBecause", *reason);
    return entry;
}

/// A total that leaves out what was not measured is no total: it says how much it left out, and what it counted.
void addTotal(QJsonObject &entry, const QList<WorktreeStorage> &worktrees)
{
    const qsizetype unmeasured = unmeasuredCount(worktrees);
    const qint64 measured = megabytes(totalBytes(worktrees));
    entry.insert(u"totalMB", unmeasured == 0 ? QJsonValue(measured) : QJsonValue());
    if (unmeasured > 0) {
        entry.insert(u"measuredMB", measured);
        entry.insert(u"unmeasuredCount", unmeasured);
    }
}

QJsonObject describeWorktrees(const QList<WorktreeStorage> &worktrees, const QSet<QString> &atWork,
                              const DiskQuery &query, const QDateTime &now)
{
    const auto list = [&](const QList<WorktreeStorage> &some) {
        return jsonArray(some, std::bind_front(describeWorktree, now));
    };
    const auto group = [&](const QList<WorktreeStorage> &some) {
        QJsonObject entry{{u"count"_s, some.size()}, {u"worktrees"_s, list(some)}};
        addTotal(entry, some);
        return entry;
    };
    const auto isInNoGroup = [](const WorktreeStorage &worktree) {
        return !worktree.isMergedLinkedWorktree() && !worktree.isClosedWithoutMerge();
    };
    // A container or a chat's work is at work there too, though no process of it has its working folder there.
    const auto isInUse = [&](const WorktreeStorage &worktree) {
        return worktree.isInUse() || atWork.contains(worktree.path);
    };

    // The summary counts with the same tests, so that its sentences and these groups agree.
    QJsonObject entry{
        {u"count"_s, worktrees.size()},
        {u"inUseCount"_s, filtered(worktrees, isInUse).size()},
        {u"safeToRemove"_s, group(filtered(worktrees, &WorktreeStorage::isSafeToRemove))},
        {u"mergedWithChanges"_s, group(filtered(worktrees, &WorktreeStorage::isMergedWithChanges))},
        {u"kept"_s, group(filtered(worktrees, &WorktreeStorage::isKeptThoughClean))},
        {u"closedWithoutMerge"_s, list(filtered(worktrees, &WorktreeStorage::isClosedWithoutMerge))},
    };
    addTotal(entry, worktrees);
    if (query.includeAll)
        entry.insert(u"all", list(worktrees));
    else
        entry.insert(u"largestOthers", list(filtered(worktrees, isInNoGroup).mid(0, mostOthers)));
    return entry;
}

QJsonObject describeCategory(const DockerDiskUsage::Category &category)
{
    return {
        {u"type"_s, category.type},
        {u"count"_s, category.totalCount},
        {u"active"_s, category.activeCount},
        {u"sizeMB"_s, megabytes(category.sizeBytes)},
        {u"reclaimableMB"_s, megabytes(category.reclaimableBytes)},
    };
}

QJsonObject describeDocker(const DockerDiskUsage &docker)
{
    const auto describeImage = [&](const QString &path) {
        return QJsonObject{
            {u"path"_s, path},
            {u"onDiskMB"_s, jsonOrNull(docker.diskImageOnDiskBytes, megabytes)},
            {u"apparentMB"_s, jsonOrNull(docker.diskImageApparentBytes, megabytes)},
        };
    };
    return {
        {u"daemonAnswered"_s, docker.daemonAnswered},
        {u"categories"_s, jsonArray(docker.categories, describeCategory)},
        {u"reclaimableMB"_s, megabytes(docker.reclaimableBytes())},
        {u"diskImage"_s, jsonOrLeftOut(docker.diskImagePath, describeImage)},
        {u"dataFolderOnDiskMB"_s, jsonOrLeftOut(docker.dataFolderOnDiskBytes, megabytes)},
    };
}

QJsonObject describeHolder(const ToolingHolder &holder)
{
    const auto describePart = [](const ToolingHolder::Part &part) {
        return QJsonObject{{u"name"_s, part.name}, {u"sizeMB"_s, megabytes(part.bytes)}};
    };
    return {
        {u"path"_s, holder.path},
        {u"tool"_s, holder.tool},
        {u"sizeMB"_s, megabytes(holder.bytes)},
        {u"parts"_s, jsonArray(holder.parts, describePart)},
    };
}

QJsonObject describeRepeatedLine(const LaunchAgentProblem::RepeatedLine &repeated)
{
    return {
        {u"log"_s, repeated.logPath}, {u"logMB"_s, megabytes(repeated.logBytes)}, {u"line"_s, repeated.line},
        {u"count"_s, repeated.count}, {u"ofLastLines"_s, repeated.sampled},
    };
}

QJsonObject describeLaunchAgent(const LaunchAgentProblem &agent)
{
    return {
        {u"summary"_s, agent.summary()},
        {u"label"_s, agent.label},
        {u"plist"_s, agent.plistPath},
        {u"program"_s, agent.program},
        {u"app"_s, jsonOrLeftOut(agent.appPath)},
        {u"signatureProblem"_s, jsonOrNull(agent.signatureProblem)},
        {u"state"_s, jsonOrNull(agent.state)},
        {u"runs"_s, jsonOrNull(agent.runs)},
        {u"lastExitCode"_s, jsonOrNull(agent.lastExitCode)},
        {u"restartsRepeatedly"_s, agent.restartsRepeatedly},
        {u"repeatedLogLine"_s, jsonOrLeftOut(agent.repeatedLine, describeRepeatedLine)},
    };
}

QStringList dockerCommands(const DockerDiskUsage &docker)
{
    QStringList commands;
    for (const DockerDiskUsage::Category &category : docker.categories) {
        for (const auto &[type, command] : pruneCommands) {
            if (category.type == type && category.reclaimableBytes > 0)
                commands << command.toString();
        }
    }
    return commands;
}

QStringList howToReclaim(const DiskInsightReport &report, const QList<WorktreeStorage> &worktrees)
{
    QStringList advice;
    if (std::ranges::any_of(worktrees, &WorktreeStorage::isSafeToRemove)) {
        advice << u"Worktrees: `git -C <main checkout> worktree remove <path>` for each safeToRemove entry. Git "
                  "checks less than this answer: it removes ignored files, nested repositories in ignored folders "
                  "and mounted volumes, and it does not refuse for a keep file, a running process, a container or a "
                  "commit on a detached HEAD. So ask again with \"refresh\": true right before you act. The "
                  "application's own move to the Trash checks all of this again right before it moves."_s;
    }
    if (const QStringList commands = dockerCommands(report.docker.value_or(DockerDiskUsage())); !commands.isEmpty())
        advice << u"Docker: "_s + commands.join(u"; ") + u'.';
    if (std::ranges::any_of(report.launchAgents,
                            [](const auto &agent) { return agent.signatureProblem.has_value(); })) {
        advice << u"A LaunchAgent whose app fails `codesign --verify --deep --strict` usually had files written inside "
                  "its bundle (a __pycache__, a log); reinstalling the app restores the seal."_s;
    }
    return advice;
}

} // namespace

QJsonObject disk(const DiskQuery &query, const Probe &probe, const QDateTime &now)
{
    const auto [report, fromCache, atWork] =
        probe.diskInsight(query.refresh ? std::nullopt : std::optional(oldestReport));
    const auto worktrees = filtered(report.worktrees, [&](const WorktreeStorage &worktree) {
        return query.project.keeps(worktree.projectName, worktree.path);
    });
    return {
        {u"scannedAt"_s, isoText(report.scannedAt)},
        {u"ageMinutes"_s, minutesSince(report.scannedAt, now)},
        {u"fromCache"_s, fromCache},
        // The rest of the machine is no part of a project's story.
        {u"summary"_s,
         jsonArray(query.project.text.isEmpty() ? report.headlines()
                                                : DiskInsightReport::worktreeHeadlines(worktrees))},
        {u"freeGB"_s, jsonOrLeftOut(report.freeBytes, gigabytes)},
        {u"capacityGB"_s, jsonOrLeftOut(report.capacityBytes, gigabytes)},
        {u"worktrees"_s, describeWorktrees(worktrees, atWork, query, now)},
        {u"docker"_s, jsonOrLeftOut(report.docker, describeDocker)},
        {u"agentTooling"_s, jsonArray(report.tooling, describeHolder)},
        {u"launchAgents"_s, jsonArray(report.launchAgents, describeLaunchAgent)},
        {u"skippedMounts"_s, jsonArray(report.skippedMounts)},
        {u"notes"_s, jsonArray(report.notes)},
        {u"howToReclaim"_s, jsonArray(howToReclaim(report, worktrees))},
    };
}

} // namespace MCPServer
