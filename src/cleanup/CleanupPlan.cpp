#include "cleanup/CleanupPlan.h"

#include "base/Paths.h"
#include "base/Text.h"
#include "cleanup/DiskGrader.h"
#include "cleanup/Stops.h"
#include "disk/DiskScanResult.h"
#include "model/Formatters.h"

namespace {

using Source = CleanupPlanItem::Source;

constexpr std::chrono::seconds orphanMinimumAge = 1h;
constexpr std::chrono::seconds simulatorMinimumRest = 24h;

bool isAtLeastAgo(const QDateTime &date, std::chrono::seconds age, const QDateTime &now)
{
    return date.secsTo(now) >= age.count();
}

QString intervalSince(const QDateTime &date, const QDateTime &now)
{
    return formattedInterval(date.secsTo(now) / 60);
}

CleanupPlanItem rowItem(const QString &idPrefix, Source source, const WorkspaceRow &row, const QString &reason,
                        const MassActionKind &kind)
{
    return {
        .id = idPrefix + row.id(),
        .category = categoryOf(kind),
        .source = source,
        .title = row.displayName(),
        .project = row.project.name,
        .reason = reason,
        .path = row.path(),
        .kind = kind,
    };
}

CleanupPlanItem finishedRuntimeItem(const WorkspaceRow &row)
{
    CleanupPlanItem item = rowItem(u"stop:"_s, Source::finishedRuntime, row,
                                   u"Merged and pushed, but %1 still runs."_s.arg(CleanupPlan::runtimeSummary(row)),
                                   MassAction::StopRuntime{row.project.id(), row.path()});
    // A stop frees nothing of what it leaves running.
    const QList<ComposeStackSnapshot> stacksLeft = stacksToStopByHand(row.runtime, row.stopLimits);
    item.memoryBytes = row.runtime.totalResidentMemoryBytes()
        - summed(containersToStopByHand(row.runtime), &ContainerSnapshot::residentMemoryBytes)
        - summed(stacksLeft, [](const ComposeStackSnapshot &stack) {
                           return summed(stack.containers, &ContainerSnapshot::residentMemoryBytes);
                       });
    return item;
}

/// Finished work that still runs, as far as a stop can end it.
QList<WorkspaceRow> stoppable(const QList<WorkspaceRow> &stale)
{
    return filtered(stale, [](const WorkspaceRow &row) { return hasSomethingToStop(row.runtime, row.stopLimits); });
}

QList<CleanupHandStep> stopsByHand(const QList<WorkspaceRow> &stale)
{
    QList<CleanupHandStep> steps;
    for (const WorkspaceRow &row : stale) {
        const QString place = row.project.name + u" › "_s + row.displayName();
        for (const ComposeStackSnapshot &stack : stacksToStopByHand(row.runtime, row.stopLimits)) {
            const QList<ContainerSnapshot> running = filtered(stack.containers, &ContainerSnapshot::isActive);
            steps.append({
                .id = u"by-hand:"_s + stack.id,
                .title = stack.displayName(),
                .place = place,
                .reason = stackByHandAdvice(stack, row.stopLimits),
                .command = stopByHandCommand(running),
                .containerCount = running.size(),
            });
        }
        for (const ContainerSnapshot &container : containersToStopByHand(row.runtime)) {
            steps.append({
                .id = u"by-hand:"_s + container.id,
                .title = container.name,
                .place = place,
                .reason = stopByHandAdvice({container}),
                .command = stopByHandCommand({container}),
            });
        }
    }
    return steps;
}

CleanupPlanItem recordItem(const WorkspaceRow &row)
{
    // Git also loses track of a folder whose place another one took.
    const QString reason = row.worktree->pathExists
        ? u"Git has lost track of its folder. Nothing is removed while a folder is at its path."_s
        : u"The folder is gone. Only Git's record is left."_s;
    return rowItem(u"prune:"_s, Source::record, row, reason, MassAction::PruneRecord{row.project.id(), row.path()});
}

CleanupPlanItem worktreeItem(const WorkspaceRow &row, quint64 bytes)
{
    QString reason = u"Merged into %1, pushed and clean."_s.arg(row.worktree->mergedInto.value_or(u"main"_s));
    if (const auto idle = row.gitIdleMinutes())
        reason += u" Idle %1."_s.arg(formattedInterval(*idle));
    CleanupPlanItem item = rowItem(u"remove:"_s, Source::worktree, row, reason,
                                   MassAction::RemoveWorktree{row.project.id(), row.path(), row.worktree->head});
    item.bytes = bytes;
    return item;
}

CleanupPlanItem orphanItem(const OrphanProcess &orphan, const QDateTime &now)
{
    return {
        .id = orphan.target().id(),
        .category = CleanupCategory::servers,
        .source = Source::orphan,
        .title = orphan.summary,
        .project = lastPathComponent(orphan.workingDirectory),
        .reason = u"Its chat or terminal is gone and nothing manages it. It started %1 ago."_s.arg(
            intervalSince(*orphan.startedAt, now)),
        .memoryBytes = orphan.memoryBytes,
        .path = orphan.workingDirectory,
        .kind = MassAction::EndLeftover{orphan.target()},
    };
}

CleanupPlanItem simulatorItem(const BootedSimulator &simulator, const QDateTime &now)
{
    const QString state = simulator.lastUsedAt
        ? u"Booted, last used %1 ago."_s.arg(intervalSince(*simulator.lastUsedAt, now))
        : u"Booted and not in use."_s;
    return {
        .id = simulator.target().id(),
        .category = CleanupCategory::servers,
        .source = Source::simulator,
        .title = simulator.name + u" simulator"_s,
        .project = simulator.runtime,
        .reason = state + u" Shutting down keeps its apps and data."_s,
        .memoryBytes = simulator.memoryBytes,
        .path = simulator.udid,
        .kind = MassAction::EndLeftover{simulator.target()},
    };
}

QList<CleanupPlanItem> leftoverItems(const LeftoversReport &leftovers, const QDateTime &now)
{
    QList<CleanupPlanItem> items;
    for (const OrphanProcess &orphan : leftovers.orphans) {
        if (orphan.startedAt && isAtLeastAgo(*orphan.startedAt, orphanMinimumAge, now))
            items << orphanItem(orphan, now);
    }
    for (const BootedSimulator &simulator : leftovers.simulators) {
        if (!simulator.inUse
            && (!simulator.lastUsedAt || isAtLeastAgo(*simulator.lastUsedAt, simulatorMinimumRest, now)))
            items << simulatorItem(simulator, now);
    }
    return items;
}

QList<CleanupPlanItem> diskItems(const DiskScanResult &scan, const DiskGrader &grader,
                                 const QSet<QString> &removedWorktrees)
{
    QList<CleanupPlanItem> items;
    // A path can be in two of the scan's lists, and a second move of it would be reported as a failure.
    QSet<QString> offered;
    const qsizetype candidateCount =
        scan.caches.size() + scan.agentSpaces.size() + scan.artifacts.size() + scan.toolCaches.size();
    items.reserve(candidateCount);
    offered.reserve(candidateCount);
    const auto offer = [&](const auto &item, Source source, const QString &title, const QString &project) {
        if (liesInsideAny(item.path, removedWorktrees) || offered.contains(item.path))
            return;
        const DiskVerdict verdict = grader.verdict(item);
        if (!verdict.isSafe())
            return;
        offered << item.path;
        items.append({
            .id = u"disk:"_s + item.path,
            .category = CleanupCategory::disk,
            .source = source,
            .title = title,
            .project = project,
            .reason = verdict.reason,
            .bytes = item.bytes,
            .path = item.path,
            .kind = MassAction::TrashDiskItem{item.path},
        });
    };

    for (const CacheDirItem &cache : scan.caches)
        offer(cache, Source::cache, cache.name, cache.projectName);
    for (const AgentSpaceItem &space : scan.agentSpaces) {
        const WorkspaceRow *const row = grader.rowOf(space);
        offer(space, Source::agentSpace, space.title, row ? row->project.name : QString());
    }
    for (const ArtifactItem &artifact : scan.artifacts)
        offer(artifact, Source::artifact, artifact.name, artifact.projectName);
    for (const ToolCacheItem &storage : scan.toolCaches)
        offer(storage, Source::toolStorage, storage.title, storage.tool);
    return items;
}

quint64 bytesOf(const QList<CleanupPlanItem> &items, const std::function<bool(const CleanupPlanItem &)> &counts)
{
    QHash<QString, quint64> sizes;
    sizes.reserve(items.size());
    for (const CleanupPlanItem &item : items) {
        if (item.bytes > 0 && counts(item))
            sizes[item.path] += item.bytes;
    }
    return bytesCountedOnce(sizes);
}

} // namespace

CleanupPlan CleanupPlan::make(const CleanupTriage &triage, const QSet<QString> &protectedWorktrees,
                              const std::optional<DiskScanResult> &diskScan, const DiskGrader &grader,
                              const std::optional<LeftoversReport> &leftovers, const QDateTime &now)
{
    QList<CleanupPlanItem> items = mapped(stoppable(triage.stale), finishedRuntimeItem);
    if (leftovers)
        items << leftoverItems(*leftovers, now);
    items << mapped(triage.prunable, recordItem);

    QSet<QString> removedWorktrees;
    for (const WorkspaceRow &row : triage.safe) {
        if (!row.worktree || protectedWorktrees.contains(row.path()))
            continue;
        items << worktreeItem(row, diskScan ? diskScan->rootSizes.value(row.path()) : 0);
        removedWorktrees << row.path();
    }
    if (diskScan)
        items << diskItems(*diskScan, grader, removedWorktrees);
    return {items, triage.mergedUnclean + triage.triage, triage.abandoned,
            bytesOf(items, [](const CleanupPlanItem &) { return true; }), stopsByHand(triage.stale)};
}

void CleanupPlan::renewFigures(const CleanupTriage &triage)
{
    // The finished runtimes come first, and no other item shows a row's figures.
    for (qsizetype position = 0; const WorkspaceRow &row : stoppable(triage.stale))
        items[position++] = finishedRuntimeItem(row);
    decisionRows = triage.mergedUnclean + triage.triage;
    inactiveProjects = triage.abandoned;
}

QString CleanupPlan::runtimeSummary(const WorkspaceRow &row)
{
    QStringList names;
    for (const ComposeStackSnapshot &stack : stacksToTakeDown(row.runtime, row.stopLimits))
        names << u"the %1 stack"_s.arg(stack.displayName());
    for (const ProcessListener &process : row.runtime.runtimeProcesses()) {
        if (!process.isStopped() && !names.contains(process.command))
            names << process.command;
    }
    if (names.isEmpty())
        return u"something"_s;
    if (names.size() <= 2)
        return names.join(u" and ");
    return u"%1, %2 and %3 more"_s.arg(names[0], names[1], QString::number(names.size() - 2));
}

QList<CleanupPlanItem> CleanupPlan::itemsIn(CleanupCategory category) const
{
    return filtered(items, [&](const CleanupPlanItem &item) { return item.category == category; });
}

QList<MassActionItem> CleanupPlan::actionItems(const QSet<QString> &selected) const
{
    QList<MassActionItem> steps;
    for (const CleanupCategory category : allCleanupCategories) {
        for (const CleanupPlanItem &item : items) {
            if (item.category == category && selected.contains(item.id))
                steps.append({item.id, item.kind, item.title, dotted({item.project, item.reason}), item.bytes});
        }
    }
    return steps;
}

quint64 CleanupPlan::bytes(const QSet<QString> &selected) const
{
    return bytesOf(items, [&](const CleanupPlanItem &item) { return selected.contains(item.id); });
}

quint64 CleanupPlan::memoryBytes(const QSet<QString> &selected) const
{
    return summed(items,
                  [&](const CleanupPlanItem &item) { return selected.contains(item.id) ? item.memoryBytes : 0; });
}
