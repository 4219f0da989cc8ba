#include "ui/worktrees/WorktreeKind.h"

#include "cleanup/CleanupTriage.h"
#include "disk/insight/WorktreeStorage.h"
#include "model/WorkspaceRow.h"

namespace {

constexpr std::chrono::minutes staleAfter = std::chrono::days(30);

} // namespace

WorktreeKind kindOf(const WorkspaceRow &row, const WorktreeStorage *storage)
{
    const WorktreeSnapshot &worktree = *row.worktree;
    if (worktree.isPrunable || !worktree.pathExists)
        return WorktreeKind::broken;
    if (!worktree.hasKnownGitState())
        return WorktreeKind::unknown;
    if (row.runtime.isLive())
        return WorktreeKind::running;
    if (hasUnsavedWork(worktree))
        return WorktreeKind::dirty;
    if (worktree.isMainCheckout)
        return WorktreeKind::plain;
    if (worktree.mergedInto)
        return WorktreeKind::merged;
    if (storage && storage->pullRequest && storage->pullRequest->state == PullRequestRef::State::merged)
        return WorktreeKind::merged;
    return row.gitIdleMinutes() >= staleAfter.count() ? WorktreeKind::stale : WorktreeKind::plain;
}
