#include "ui/monitor/WorktreeConfirmations.h"

#include "base/Lists.h"
#include "base/Text.h"
#include "cleanup/Archive.h"
#include "cleanup/CleanupTriage.h"
#include "model/Formatters.h"
#include "model/Wording.h"
#include "store/AppState.h"

namespace {

constexpr int leastIdleDaysToArchive = 30;

Action guardedAction(AppState &state, const Action &dismiss, const MassActionKind &kind, const QString &title,
                     AppState::RuntimeEvidence evidence = AppState::RuntimeEvidence::required)
{
    return [&state, dismiss, kind, title, evidence] {
        dismiss();
        state.runGuardedAction(kind, title, evidence);
    };
}

CleanupCheck unverifiable(const QString &text)
{
    return {std::nullopt, text};
}

CleanupCheck unknownRuntimeCheck()
{
    return unverifiable(u"Could not verify that nothing is running"_s);
}

ConfirmSpec::File listedEntry(const DirtyEntry &entry)
{
    // In the order of the cases.
    constexpr QStringView kindNames[]{u"modified", u"untracked", u"staged", u"deleted", u"renamed", u"conflict"};
    return {entry.path, entry.isFurniture ? u"build cache"_s : kindNames[qToUnderlying(entry.kind)].toString()};
}

CleanupCheck notMergedCheck(const ProjectSnapshot &project)
{
    const WorktreeSnapshot *const main = findBy(project.worktrees, &WorktreeSnapshot::isMainCheckout, true);
    return unverifiable(u"Not merged into "_s + (main ? main->branch : u"main"_s));
}

CleanupCheck unpushedCheck(std::optional<int> count)
{
    if (!count)
        return unverifiable(u"Could not verify that all commits are pushed"_s);
    if (*count == 0)
        return {true, u"No unpushed commits"_s};
    return unverifiable(counted(*count, u"unpushed commit stays"_s, u"unpushed commits stay"_s)
                        + u" on the local branch"_s);
}

CleanupCheck worktreeRuntimeCheck(const WorkspaceRow &row)
{
    if (row.runtime.isOccupied())
        return {false, u"Containers or processes still running here"_s};
    return row.runtimeIsKnown ? CleanupCheck{true, u"No containers or processes running"_s} : unknownRuntimeCheck();
}

CleanupCheck uncommittedCheck(const WorktreeSnapshot &worktree, qsizetype count)
{
    const QString destination = u" to the Trash with the folder"_s;
    if (!worktree.isDirty.has_value())
        return unverifiable(u"Uncommitted files could not be listed; any there are travel"_s + destination);
    return {true, counted(count, u"uncommitted file travels"_s, u"uncommitted files travel"_s) + destination};
}

CleanupCheck projectRuntimeCheck(const ProjectSnapshot &project, const QList<WorkspaceRow> &rows)
{
    if (project.hasRuntime())
        return {false, u"Something from this project is still running. Stop it first."_s};
    if (!std::ranges::all_of(rows, &WorkspaceRow::runtimeIsKnown))
        return unknownRuntimeCheck();
    return {true, u"Nothing is running from this project"_s};
}

CleanupCheck projectWorkCheck(const QList<WorkspaceRow> &rows)
{
    int uncommitted = 0;
    int unpushed = 0;
    bool isKnown = true;
    for (const WorkspaceRow &row : rows) {
        if (!row.worktree)
            continue;
        uncommitted += row.worktree->dirtyFileCount.value_or(0);
        unpushed += row.worktree->unpushedCommitCount.value_or(0);
        isKnown = isKnown && row.worktree->dirtyFileCount && row.worktree->unpushedCommitCount;
    }
    if (uncommitted + unpushed > 0)
        return unverifiable(
            u"%1 uncommitted and %2 unpushed items move along untouched"_s.arg(uncommitted).arg(unpushed));
    if (!isKnown)
        return unverifiable(u"Could not verify that all work is committed and pushed"_s);
    return {true, u"All work is committed and pushed"_s};
}

} // namespace

std::optional<ConfirmSpec> removeConfirmSpec(const WorkspaceRow &row, AppState &state, const Action &dismiss)
{
    if (!row.worktree)
        return std::nullopt;
    const MassAction::RemoveWorktree removal{row.project.id(), row.path(), row.worktree->head};
    return ConfirmSpec{
        .title = u"Remove %1 “%2”?"_s.arg(Wording::worktree(), row.worktree->branch),
        .message = u"Moves the %1 folder to the Trash and drops its Git registration. The branch and all pushed "
                   "commits stay on origin. These checks are from the last scan; they run again, fresh, the moment "
                   "you confirm:"_s.arg(Wording::worktree()),
        .checks = row.cleanup().checks,
        .path = row.path(),
        .buttonTitle = Wording::pick(u"Remove Worktree"_s, u"Remove Copy"_s),
        .action = guardedAction(state, dismiss, removal, u"Remove worktree"_s)};
}

std::optional<ConfirmSpec> trashConfirmSpec(const WorkspaceRow &row, AppState &state, const Action &dismiss)
{
    if (!row.worktree)
        return std::nullopt;
    const WorktreeSnapshot &worktree = *row.worktree;
    const bool isMerged = worktree.mergedInto && worktree.unpushedCommitCount.value_or(0) == 0;
    const QList<DirtyEntry> entries = isMerged ? worktree.leftoverEntries() : worktree.dirtyEntries;
    const MassAction::TrashWorktree move{row.project.id(), worktree.path, worktree.head, !isMerged};
    return ConfirmSpec{
        .title = u"Move “%1” to the Trash?"_s.arg(worktree.branch),
        .message = isMerged
            ? u"The branch is merged and on origin. The whole folder goes to the Trash, uncommitted leftovers too, so "
              "you can put it back. Git's record of the %1 is removed. Nothing is deleted."_s.arg(Wording::worktree())
            : u"This branch is not merged. The folder goes to the Trash, uncommitted files too, so you can put it "
              "back. Git's record of the %1 is removed. The branch and all its commits stay in the repository. "
              "Nothing is deleted."_s.arg(Wording::worktree()),
        .checks = {isMerged ? CleanupCheck{true, u"Branch merged into "_s + *worktree.mergedInto}
                            : notMergedCheck(row.project),
                   unpushedCheck(worktree.unpushedCommitCount), worktreeRuntimeCheck(row),
                   uncommittedCheck(worktree, entries.size())},
        .path = worktree.path,
        .buttonTitle = u"Move to Trash"_s,
        .files = mapped(entries, listedEntry),
        .action = guardedAction(state, dismiss, move, u"Move worktree to Trash"_s)};
}

std::optional<ConfirmSpec> pruneConfirmSpec(const WorkspaceRow &row, AppState &state, const Action &dismiss)
{
    if (!row.worktree)
        return std::nullopt;
    return ConfirmSpec{.title = u"Fix the broken record for “%1”?"_s.arg(row.worktree->branch),
                       .message =
                           u"Removes only Git's broken record. No folder is deleted. Git checks the record first:"_s,
                       .checks = row.cleanup().checks,
                       .path = row.path(),
                       .buttonTitle = u"Fix Record"_s,
                       .action = guardedAction(state, dismiss, MassAction::PruneRecord{row.project.id(), row.path()},
                                               u"Fix broken record"_s, AppState::RuntimeEvidence::notNeeded)};
}

ConfirmSpec archiveConfirmSpec(const ProjectSnapshot &project, const QList<WorkspaceRow> &rows, AppState &state,
                               const Action &dismiss)
{
    const int idleDays = projectIdleDays(rows).value_or(0);
    return {.title = u"Archive “%1”?"_s.arg(project.name),
            .message =
                // The command keeps its name whatever the wording.
            u"Moves the project and its %1 folders into %2. Nothing is deleted. Uncommitted and "
            "unpushed work moves along untouched. To restore, move it back and run git worktree repair."_s.arg(
                Wording::worktree(), abbreviatedPath(archiveFolderOf(project.rootPath))),
            .checks = {{idleDays >= leastIdleDaysToArchive, u"No Git activity for "_s + counted(idleDays, u"day"_s)},
                       projectRuntimeCheck(project, rows),
                       projectWorkCheck(rows),
                       {true, u"Files are moved, never deleted"_s}},
            .path = project.rootPath,
            .buttonTitle = u"Archive Project"_s,
            .action = guardedAction(state, dismiss, MassAction::ArchiveProject{project.id(), project.rootPath},
                                    u"Archive project"_s)};
}
