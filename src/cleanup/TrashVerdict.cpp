#include "cleanup/TrashVerdict.h"

#include "base/Lists.h"
#include "cleanup/CleanupBlockers.h"
#include "cleanup/WorktreeFolder.h"

std::optional<QString> trashRefusal(const Host &host, const WorkspaceRow &row)
{
    if (!row.worktree)
        return u"It is not a worktree."_s;
    if (const auto ignored = worktreeIgnoreReason(row.path(), row.settings))
        return ignored;
    const CleanupEvaluation cleanup = row.cleanup();
    if (!cleanup.canClean) {
        const auto failed =
            std::ranges::find_if(cleanup.checks, [](const CleanupCheck &check) { return check.ok != true; });
        return failed == cleanup.checks.end() ? u"It did not pass the cleanup checks."_s : failed->text + u'.';
    }
    if (const auto cleared = clearedForTrash(host, row.project, row.path(), row.settings.diskProtectedPaths); !cleared)
        return cleared.error();
    return std::nullopt;
}

std::function<std::optional<QString>(const QString &path)> trashRefusals(const Host &host, QList<WorkspaceRow> rows)
{
    return [host, rows = std::move(rows)](const QString &path) -> std::optional<QString> {
        const WorkspaceRow *const row = findBy(rows, &WorkspaceRow::path, path);
        if (!row || !row->worktree)
            return u"It is not in the latest scan of the workspace."_s;
        return trashRefusal(host, *row);
    };
}
