#include "ui/worktrees/WorktreeMenus.h"

#include "model/Wording.h"
#include "store/AppState.h"
#include "ui/monitor/ActionMenus.h"
#include "ui/monitor/RuntimeConfirmations.h"
#include "ui/monitor/WorktreeConfirmations.h"

namespace {

bool holdsUnfinishedWork(const WorktreeSnapshot &worktree)
{
    return !worktree.isMainCheckout && hasUnsavedWork(worktree);
}

MenuItems cleanupItems(AppState &state, const WorkspaceRow &row, const PresentConfirm &presentConfirm)
{
    const auto confirming = [&](auto build) {
        return [=, &state] { presentConfirm(build(row, state, dismissalOf(presentConfirm))); };
    };
    const CleanupEvaluation cleanup = row.cleanup();
    MenuItems items;
    if (row.runtime.activeRuntimeCount() > 0) {
        items << MenuItem{.title = u"Stop what's running…"_s,
                          .action = [=, &state] { requestRuntimeStop(row, state, presentConfirm); }};
    }
    // Only what the checks of the move cleared is offered, as Smart Scan offers it; the line says why not.
    const auto verdict = state.currentTrashVerdicts().constFind(row.path());
    const bool isCleared = verdict != state.currentTrashVerdicts().cend() && !verdict->has_value();
    if (cleanup.canClean && isCleared)
        items << MenuItem{u"Remove %1…"_s.arg(Wording::worktree()), confirming(removeConfirmSpec)};
    else if (row.isMergedButUnclean() && !row.runtime.isOccupied())
        items << MenuItem{u"Move %1 to Trash…"_s.arg(Wording::worktree()), confirming(trashConfirmSpec)};
    if (cleanup.canPrune)
        items << MenuItem{u"Fix broken record…"_s, confirming(pruneConfirmSpec)};
    return items;
}

MenuItems agentItems(AppState &state, const WorktreeSnapshot &worktree)
{
    static const QString request =
        u"Review this worktree. It has uncommitted changes or unpushed commits and the branch looks stale. Help me "
        "either finish and push the work, or safely discard it so the worktree can be removed."_s;

    if (!holdsUnfinishedWork(worktree))
        return {};
    const auto handingTo = [&](const QString &command) {
        return [&state, command, path = worktree.path] { state.openTerminalSession(path, command, request); };
    };
    return {{u"Ask Claude Code to tidy this up"_s, handingTo(u"claude"_s)},
            {u"Ask Codex to tidy this up"_s, handingTo(u"codex"_s)}};
}

MenuItems suggestionItems(AppState &state, const WorkspaceRow &row)
{
    const QString &path = row.path();
    if (row.worktree->isMainCheckout)
        return {};
    if (row.settings.isCleanupTargetIgnored(path))
        return {{u"Suggest cleaning again"_s, [&state, path] { state.unignoreCleanupTarget(path); }}};
    const CleanupEvaluation cleanup = row.cleanup();
    if (cleanup.canClean || cleanup.canPrune || row.isMergedButUnclean() || holdsUnfinishedWork(*row.worktree))
        return {{u"Don't suggest cleaning this"_s, [&state, path] { state.ignoreCleanupTarget(path); }}};
    return {};
}

MenuItems idleProjectItems(AppState &state, const ProjectSnapshot &project, const PresentConfirm &presentConfirm)
{
    const QString &root = project.rootPath;
    const QList<WorkspaceRow> rows = filtered(
        state.rows(), [&](const WorkspaceRow &row) { return row.worktree && row.project.id() == project.id(); });
    const bool isArchiveCandidate = !project.hasRuntime() && projectIdleDays(rows) >= abandonedAfterDays;

    MenuItems items;
    if (state.settings().isAbandonedProjectIgnored(root)) {
        items << MenuItem{u"Show as inactive again"_s, [&state, root] { state.restoreAbandonedProject(root); }};
    } else if (isArchiveCandidate) {
        items << MenuItem{.title = u"Not abandoned"_s,
                          .action = [&state, root] { state.ignoreAbandonedProject(root); },
                          .toolTip = u"Stop suggesting this project for archiving. Its %1 are still checked."_s.arg(
                              Wording::pick(u"worktrees"_s, u"project copies"_s))};
    }
    if (isArchiveCandidate) {
        const auto archive = [=, &state] {
            presentConfirm(archiveConfirmSpec(project, rows, state, dismissalOf(presentConfirm)));
        };
        items << MenuItem{u"Archive Project…"_s, archive};
    }
    return items;
}

} // namespace

MenuItems worktreeMenuItems(AppState &state, const WorkspaceRow &row, const PresentConfirm &presentConfirm)
{
    const MenuItems own = menuSections(
        {cleanupItems(state, row, presentConfirm), agentItems(state, *row.worktree), suggestionItems(state, row)});
    return menuSections({runtimeActionMenuItems(state, row, {confirmingQuickActions(state, presentConfirm)}),
                         disabledDuringAction(own, state)});
}

MenuItems projectMenuItems(AppState &state, const ProjectSnapshot &project, const PresentConfirm &presentConfirm)
{
    return menuSections({folderActionMenuItems(state, {project.rootPath}),
                         disabledDuringAction(idleProjectItems(state, project, presentConfirm), state)});
}
