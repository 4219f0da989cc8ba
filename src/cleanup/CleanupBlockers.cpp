#include "cleanup/CleanupBlockers.h"

#include "base/Paths.h"
#include "cleanup/FoundWorktree.h"
#include "cleanup/Stops.h"

#include <algorithm>

namespace {

/// Whether the mounted folder holds, or lies in, a checkout other than the worktree at `ownPath`.
bool mountReachesAnotherCheckout(const QString &mount, const QString &ownPath, const SnapshotScanResult &snapshot)
{
    if (mount == u"/")
        return false;
    return std::ranges::any_of(snapshot.projects, [&](const ProjectSnapshot &project) {
        if (project.worktrees.isEmpty())
            return isAtOrUnder(project.rootPath, mount) || isAtOrUnder(mount, project.rootPath);
        const auto owner = project.owningWorktreePath(mount);
        return std::ranges::any_of(project.worktrees, [&](const WorktreeSnapshot &other) {
            return other.path != ownPath && (owner == other.path || isAtOrUnder(other.path, mount));
        });
    });
}

std::optional<QString> containerBlocker(const RuntimeScopeSnapshot &runtime, const QString &path,
                                        const SnapshotScanResult &snapshot)
{
    const auto reachesAnother = [&](const QString &mount) {
        return mountReachesAnotherCheckout(mount, path, snapshot);
    };
    // Taking a stack down needs docker compose, and a removal whose stop cannot succeed is not offered.
    if (const auto byHand = stacksToStopByHand(runtime, snapshot.stopLimits()); !byHand.isEmpty())
        return stackByHandAdvice(byHand.first(), snapshot.stopLimits()) + u" Nothing was removed."_s;
    for (const ContainerSnapshot &container : filtered(runtime.containers, &ContainerSnapshot::isActiveOrPaused)) {
        if (container.composeProject.isEmpty())
            return u"Stop the standalone container first, then retry removal."_s;
        if (composeProjectReachesBeyond(container.composeProject, runtime.containers, snapshot))
            return u"This Compose stack also contains another scope's containers. Stop it separately before removal."_s;
        if (std::ranges::any_of(container.mountSources, reachesAnother))
            return u"This also uses another project or worktree. Stop it on its own before removing."_s;
    }
    return std::nullopt;
}

std::optional<QString> archiveIgnoreReason(const MassAction::ArchiveProject &step, const SnapshotScanResult &snapshot,
                                           const AppSettings &settings)
{
    if (settings.isAbandonedProjectIgnored(step.rootPath))
        return u"This project is marked as not abandoned. Restore its abandonment suggestion before archiving; nothing was moved."_s;
    const ProjectSnapshot *const project = snapshot.project(step.projectID);
    const auto isIgnored = [&](const WorktreeSnapshot &worktree) {
        return settings.isCleanupTargetIgnored(worktree.path);
    };
    if (project && std::ranges::any_of(project->worktrees, isIgnored))
        return u"A worktree in this project has an ignored cleanup suggestion. Restore it before archiving the whole project; nothing was moved."_s;
    return std::nullopt;
}

} // namespace

std::optional<QString> stopAndRemoveBlocker(const SnapshotScanResult &snapshot, const QString &projectID,
                                            const QString &path, const QString &expectedHead)
{
    if (!snapshot.cleanupEvidenceIsComplete())
        return u"Velk Zeduv could not tell what is running there. Fix the scan problem and try again."_s;
    const auto found = FoundWorktree::in(snapshot, projectID, path);
    if (!found || expectedHead.isEmpty() || found->worktree.head != expectedHead
        || !found->worktree.isCleanMergedCandidate())
        return u"The reviewed worktree is no longer clean, merged, pushed, and on the same commit. Nothing was removed."_s;
    if (found->worktree.isLocked)
        return u"It is locked in Git. Nothing was removed."_s;

    const RuntimeScopeSnapshot runtime = found->runtime();
    if (runtime.hasAgentChat())
        return u"Close the agent session in this worktree first. Nothing was removed."_s;
    if (runtime.hasSharedContainerOccupancy)
        return u"A container from another scope uses this worktree. Stop it separately first."_s;
    if (runtime.pausedRuntimeCount() > 0)
        return u"Resume what is paused first, then try Stop + Remove again."_s;
    if (std::ranges::any_of(runtime.runtimeProcesses(), &QString::isEmpty, &ProcessListener::startTime))
        return u"A process identity is incomplete. Rescan before stopping this worktree."_s;
    return containerBlocker(runtime, path, snapshot);
}

std::optional<QString> cleanupIgnoreReason(const MassActionKind &kind, const SnapshotScanResult &snapshot,
                                           const AppSettings &settings)
{
    using namespace MassAction;
    if (const auto *const archive = std::get_if<ArchiveProject>(&kind))
        return archiveIgnoreReason(*archive, snapshot, settings);
    if (isAnyOf<RemoveWorktree, TrashWorktree, PruneRecord>(kind))
        return worktreeIgnoreReason(phaseKey(kind), settings);
    return std::nullopt;
}

std::optional<QString> worktreeIgnoreReason(const QString &path, const AppSettings &settings)
{
    if (settings.isCleanupTargetIgnored(path))
        return u"This worktree's cleanup suggestion is ignored. Restore it before retrying; nothing was moved."_s;
    return std::nullopt;
}
