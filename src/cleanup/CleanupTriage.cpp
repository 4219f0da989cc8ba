#include "cleanup/CleanupTriage.h"

#include "model/UsageFigures.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr int minutesPerDay = 24 * 60;

/// A scan's paths are canonical already, so with this a row is looked up without asking the file system.
QSet<QString> canonicalPaths(const QStringList &entries)
{
    const QStringList paths = mapped(entries, &AppSettings::canonicalCleanupPath);
    return {paths.begin(), paths.end()};
}

QList<QList<WorkspaceRow>> groupedByProject(const QList<WorkspaceRow> &rows)
{
    QList<QList<WorkspaceRow>> groups;
    QHash<QString, qsizetype> positions;
    for (const WorkspaceRow &row : rows) {
        const qsizetype position = positions.value(row.project.id(), groups.size());
        if (position == groups.size()) {
            positions.insert(row.project.id(), position);
            groups.emplaceBack();
        }
        groups[position] << row;
    }
    return groups;
}

QList<AbandonedProject> abandonedProjects(const QList<WorkspaceRow> &rows, const QSet<QString> &ignored,
                                          const QSet<QString> &notAbandoned)
{
    const auto isIgnored = [&](const WorktreeSnapshot &worktree) { return ignored.contains(worktree.path); };
    QList<AbandonedProject> abandoned;
    for (const QList<WorkspaceRow> &group : groupedByProject(rows)) {
        const ProjectSnapshot &project = group.first().project;
        if (ignored.contains(project.rootPath) || notAbandoned.contains(project.rootPath)
            || std::ranges::any_of(project.worktrees, isIgnored))
            continue;
        if (const auto days = projectIdleDays(group); days >= abandonedAfterDays)
            abandoned.append({project, group, *days});
    }
    std::ranges::stable_sort(abandoned, std::greater(), &AbandonedProject::days);
    return abandoned;
}

bool holdsIdleWork(const WorkspaceRow &row, const AppSettings &settings)
{
    const WorktreeSnapshot &worktree = *row.worktree;
    if (worktree.isMainCheckout || worktree.isPrunable || !worktree.pathExists || !worktree.hasKnownGitState())
        return false;
    // As doubles, since the setting may hold any number.
    const bool isIdle = double(row.gitIdleMinutes().value_or(0)) > double(settings.cleanupInactivityHours) * 60;
    return isIdle && !row.runtime.isLive() && hasUnsavedWork(worktree);
}

} // namespace

CleanupTriage CleanupTriage::make(const QList<WorkspaceRow> &rows, const AppSettings &settings)
{
    const auto worktreeRows = filtered(rows, [](const WorkspaceRow &row) { return row.worktree.has_value(); });
    const QSet<QString> ignored = canonicalPaths(settings.ignoredCleanupTargets);

    CleanupTriage result;
    result.abandoned = abandonedProjects(worktreeRows, ignored, canonicalPaths(settings.ignoredAbandonedProjectPaths));
    QSet<QString> abandonedRoots;
    for (const AbandonedProject &entry : std::as_const(result.abandoned))
        abandonedRoots << entry.project.rootPath;

    for (const WorkspaceRow &row : worktreeRows) {
        if (ignored.contains(row.path()))
            continue;
        const CleanupEvaluation cleanup = row.cleanup();
        if (cleanup.canClean)
            result.safe << row;
        else if (cleanup.canPrune)
            result.prunable << row;
        else if (row.isFinishedButRunning())
            result.stale << row;
        else if (row.isMergedButUnclean())
            result.mergedUnclean << row;
        else if (holdsIdleWork(row, settings) && !abandonedRoots.contains(row.project.rootPath))
            result.triage << row;
    }
    return result;
}

void CleanupTriage::renewFigures(const SnapshotScanResult &snapshot)
{
    for (QList<WorkspaceRow> *rows : {&safe, &stale, &mergedUnclean, &prunable, &triage})
        ::renewFigures(*rows, snapshot);
    for (AbandonedProject &entry : abandoned) {
        ::renewFigures(entry.rows, snapshot);
        entry.project = entry.rows.constFirst().project;
    }
}

bool hasUnsavedWork(const WorktreeSnapshot &worktree)
{
    return worktree.dirtyFileCount > 0 || worktree.unpushedCommitCount > 0;
}

std::optional<int> projectIdleDays(const QList<WorkspaceRow> &rows)
{
    std::optional<int> fewest;
    for (const WorkspaceRow &row : rows) {
        const auto minutes = row.gitIdleMinutes();
        if (!minutes || row.runtime.isLive())
            return std::nullopt;
        const int days = int(*minutes / minutesPerDay);
        fewest = std::min(days, fewest.value_or(days));
    }
    return fewest;
}
