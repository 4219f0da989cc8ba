#include "cleanup/TrashVerdict.h"

#include "base/Lists.h"
#include "cleanup/CleanupBlockers.h"
#include "cleanup/WorktreeFolder.h"
#include "scan/ProcessFootprint.h"

#include <mutex>

namespace {

using Footprint = std::function<const std::optional<ProcessFootprint> &()>;

/// The verdict with the processes as `footprint` reads them, which it asks before it runs Git: a program that we
/// start in one worktree must not be taken for a user of another.
std::optional<QString> refusalWith(const Host &host, const WorkspaceRow &row, const Footprint &footprint)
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
    const std::optional<ProcessFootprint> &processes = footprint();
    // The walk of the folder meets what the processes watch in it.
    const Watchers watchers = processes ? Watchers(processes->entries) : Watchers();
    if (const auto cleared = clearedForTrash(host, row.project, row.path(), row.settings.diskProtectedPaths, watchers);
        !cleared)
        return cleared.error();
    // As the move asks right before it acts.
    if (!processes)
        return u"Velk Zeduv could not tell what runs in it, so it was left alone."_s;
    if (const auto user = processes->user(row.path()))
        return describedUser(*user) + u", so it was left alone."_s;
    return overlayBlocker(host, row.path());
}

} // namespace

std::function<std::optional<QString>(const QString &path)> trashRefusals(const Host &host, QList<WorkspaceRow> rows)
{
    // The first question makes the reading.
    struct Reading {
        std::once_flag once;
        std::optional<ProcessFootprint> footprint;
    };
    const auto reading = std::make_shared<Reading>();
    const Footprint footprint = [host, reading]() -> const std::optional<ProcessFootprint> & {
        std::call_once(reading->once, [&] { reading->footprint = ProcessFootprint::current(host); });
        return reading->footprint;
    };
    return [host, rows = std::move(rows), footprint](const QString &path) -> std::optional<QString> {
        const WorkspaceRow *const row = findBy(rows, &WorkspaceRow::path, path);
        if (!row || !row->worktree)
            return u"It is not in the latest scan of the workspace."_s;
        return refusalWith(host, *row, footprint);
    };
}
