#include "model/CleanupEvaluation.h"

#include "base/Text.h"
#include "model/Formatters.h"
#include "model/Wording.h"
#include "model/WorkspaceRow.h"

#include <algorithm>

namespace {

CleanupCheck folderCheck(const WorkspaceRow &row)
{
    const WorktreeSnapshot &worktree = *row.worktree;
    if (worktree.isMainCheckout)
        return {false, u"This is the main checkout"_s};
    if (worktree.isLocked)
        return {false, u"It is locked in Git"_s};
    if (!worktree.pathExists)
        return {false, u"Its folder is gone"_s};
    if (!worktree.hasExactPath())
        return {std::nullopt, u"Its path is not valid UTF-8, so its folder was not checked"_s};
    if (worktree.isPrunable)
        return {false, u"Git has lost track of its folder"_s};
    if (row.holdsAnotherCheckout)
        return {false, Wording::pick(u"Another worktree or project is inside it"_s, u"Another project is inside it"_s)};
    return {true, Wording::pick(u"A linked worktree, not the main checkout"_s, u"A project copy, not the original"_s)};
}

CleanupCheck changesCheck(const WorktreeSnapshot &worktree)
{
    if (!worktree.isDirty)
        return {std::nullopt, u"Could not check for uncommitted changes"_s};
    if (!*worktree.isDirty)
        return {true, u"No uncommitted changes"_s};
    return {false, counted(worktree.dirtyFileCount.value_or(1), u"uncommitted change"_s)};
}

CleanupCheck commitsCheck(const WorktreeSnapshot &worktree)
{
    if (!worktree.unpushedCommitCount)
        return {std::nullopt, u"Could not check for unpushed commits"_s};
    if (*worktree.unpushedCommitCount == 0)
        return {true, u"No unpushed commits"_s};
    return {false, counted(*worktree.unpushedCommitCount, u"unpushed commit"_s)};
}

CleanupCheck runtimeCheck(const WorkspaceRow &row)
{
    if (row.runtime.activeRuntimeCount() > 0)
        return {false, u"Something is still running there"_s};
    if (row.runtime.pausedRuntimeCount() > 0)
        return {false, u"Something is paused there"_s};
    if (row.runtime.hasAgentChat())
        return {false, u"An agent chat is open there"_s};
    if (!row.runtime.containerAbove.isEmpty())
        return {false, u"Container %1 mounts a folder that holds this one"_s.arg(row.runtime.containerAbove)};
    if (row.runtime.hasSharedContainerOccupancy)
        return {false, u"A container from elsewhere uses this folder"_s};
    if (!row.runtimeIsKnown)
        return {std::nullopt, u"Could not tell what is running there"_s};
    return {true, u"Nothing is running there"_s};
}

CleanupCheck activityCheck(const WorkspaceRow &row)
{
    const auto idle = row.gitIdleMinutes();
    if (!idle)
        return {std::nullopt, u"Could not tell when it was last used"_s};
    if (*idle / 60 >= row.settings.cleanupInactivityHours)
        return {true, u"No Git activity for "_s + formattedInterval(*idle)};
    return {false, u"Git activity in the last "_s + counted(row.settings.cleanupInactivityHours, u"hour"_s)};
}

} // namespace

CleanupCheck mergeCheck(const WorkspaceRow &row)
{
    const WorktreeSnapshot &worktree = *row.worktree;
    if (worktree.mergedInto)
        return {true, u"Branch merged into "_s + *worktree.mergedInto};
    // Without a distance to the target there was no target to compare with, or Git did not answer.
    if (!worktree.behindCommitCount)
        return {std::nullopt, u"Could not tell whether the branch is merged"_s};
    // The target holds its branch, so "not merged" alone would read as a fault.
    if (worktree.countsAsNewWork) {
        return {false,
                u"No commit was ever made in it, so it counts as new work, not as merged, until it has been "
                u"idle for "_s
                    + counted(row.settings.cleanupInactivityHours, u"hour"_s)};
    }
    return {false, u"Branch is not merged"_s};
}

CleanupEvaluation evaluateCleanup(const WorkspaceRow &row)
{
    if (!row.worktree)
        return {};
    const WorktreeSnapshot &worktree = *row.worktree;
    const QList<CleanupCheck> checks{folderCheck(row),       mergeCheck(row),   changesCheck(worktree),
                                     commitsCheck(worktree), runtimeCheck(row), activityCheck(row)};
    return {
        .checks = checks,
        .canClean = std::ranges::all_of(checks, [](const CleanupCheck &check) { return check.ok == true; }),
        // The record is the way back for a folder that a move left in the Trash, so the executor keeps it.
        .canPrune = worktree.isPrunable && !worktree.isMainCheckout && !worktree.isLocked && !worktree.folderInTrash,
    };
}
