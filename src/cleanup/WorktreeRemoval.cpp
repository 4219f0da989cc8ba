#include "cleanup/WorktreeRemoval.h"

#include "base/Files.h"
#include "base/Literals.h"
#include "base/Text.h"
#include "cleanup/Archive.h"
#include "cleanup/FoundWorktree.h"
#include "cleanup/WorktreeFolder.h"
#include "platform/Trash.h"
#include "scan/Git.h"
#include "scan/GitStatus.h"

#include <algorithm>

namespace {

constexpr auto checkTimeout = 20s;

/// What Git printed, trimmed, or nothing when it failed.
std::optional<QString> askGit(const Host &host, const QString &folder, const QStringList &arguments)
{
    const auto output = Git{host.programs, folder, checkTimeout}.output(arguments);
    return output ? std::optional(QString::fromUtf8(*output).trimmed()) : std::nullopt;
}

std::optional<QString> currentHead(const Host &host, const QString &path)
{
    return askGit(host, path, {u"rev-parse"_s, u"HEAD"_s});
}

bool isStillMergedAndPushed(const Host &host, const FoundWorktree &found)
{
    const WorktreeSnapshot &worktree = found.worktree;
    return currentHead(host, worktree.path) == worktree.head
        && askGit(host, found.project.rootPath,
                  {u"merge-base"_s, u"--is-ancestor"_s, worktree.head, *worktree.mergedInto})
        && askGit(host, worktree.path, {u"rev-list"_s, u"--count"_s, u"HEAD"_s, u"--not"_s, u"--remotes"_s}) == u"0"_s;
}

/// `done` is the sentence for when both steps succeed.
MassActionStatus trashFolderAndDropRecord(const Host &host, const QString &path, const WorktreeRecord &record,
                                          const QString &done)
{
    if (const auto moved = host.trash->moveToTrash(path); !moved)
        return MassActionStatus::failure(u"Could not move the folder to the Trash: "_s + moved.error());

    const ShellOutcome dropped = record.drop(host.programs);
    if (!dropped)
        return MassActionStatus::failure(u"folder moved to the Trash, but git did not run to prune its record"_s);
    if (dropped->exitCode == 0)
        return MassActionStatus::success(done);
    const QString complaint = QString::fromUtf8(dropped->standardError).trimmed();
    return MassActionStatus::failure(u"folder moved to the Trash, but git worktree prune failed: "_s
                                     + (complaint.isEmpty() ? u"status %1"_s.arg(dropped->exitCode) : complaint));
}

QString removedSentence(qsizetype cacheCount)
{
    const QString caches = cacheCount > 0 ? u" with "_s + counted(cacheCount, u"build cache folder"_s) : QString();
    return u"worktree moved to the Trash%1. The branch stays on origin."_s.arg(caches);
}

bool commitsAreMergedAndPushed(const WorktreeSnapshot &worktree)
{
    return worktree.mergedInto && worktree.unpushedCommitCount == 0;
}

QString trashedSentence(const WorktreeSnapshot &worktree)
{
    const auto sentence = [](qsizetype fileCount, const QString &tail) {
        return u"folder moved to Trash with %1. Put one back from there if you need it. %2"_s.arg(
            counted(fileCount, u"uncommitted file"_s), tail);
    };
    if (commitsAreMergedAndPushed(worktree))
        return sentence(worktree.leftoverEntries().size(), u"branch stays on origin"_s);
    const int unpushed = worktree.unpushedCommitCount.value_or(0);
    const QString commits = unpushed > 0 ? u" and its "_s + counted(unpushed, u"unpushed commit"_s) : QString();
    return sentence(worktree.dirtyEntries.size(), u"the branch%1 stay in the repository"_s.arg(commits));
}

} // namespace

MassActionStatus removeWorktree(const Host &host, const MassAction::RemoveWorktree &step,
                                const SnapshotScanResult &snapshot, const QStringList &protectedPaths)
{
    const auto found = FoundWorktree::in(snapshot, step.projectID, step.path);
    if (!found || found->worktree.head != step.expectedHead || !found->worktree.isCleanMergedCandidate()
        || found->runtime().isOccupied())
        return MassActionStatus::failure(u"It is no longer clean, pushed, merged and idle, so it was left alone."_s);

    // The walk can take seconds, so Git is asked after it and right before the move.
    const auto record = clearedForTrash(host, found->project, step.path, protectedPaths);
    if (!record)
        return MassActionStatus::failure(record.error());
    if (!isStillMergedAndPushed(host, *found))
        return MassActionStatus::failure(u"Its commits or merge state changed since the scan, so nothing was moved."_s);
    const auto status = gitStatus(host.programs, step.path, checkTimeout);
    if (!status)
        return MassActionStatus::failure(u"Git status could not be checked again, so it was left alone."_s);
    if (const auto workCount = std::ranges::count(status->entries, false, &DirtyEntry::isFurniture); workCount > 0) {
        return MassActionStatus::failure(counted(workCount, u"uncommitted file"_s)
                                         + u" appeared since the scan, so it was left alone."_s);
    }
    return trashFolderAndDropRecord(host, step.path, *record, removedSentence(status->entries.size()));
}

MassActionStatus trashWorktree(const Host &host, const MassAction::TrashWorktree &step,
                               const SnapshotScanResult &snapshot, const QStringList &protectedPaths)
{
    const auto changed = MassActionStatus::failure(u"The worktree changed since the scan, so it was left alone."_s);
    const auto found = FoundWorktree::in(snapshot, step.projectID, step.path);
    if (!found || found->worktree.head != step.expectedHead || found->worktree.isMainCheckout
        || !found->worktree.pathExists || found->runtime().isOccupied())
        return changed;
    if (!step.allowUnmerged && !commitsAreMergedAndPushed(found->worktree))
        return MassActionStatus::failure(u"It is no longer merged, pushed and idle, so it was left alone."_s);

    const auto record = clearedForTrash(host, found->project, step.path, protectedPaths);
    if (!record)
        return MassActionStatus::failure(record.error());
    // A branch without a commit has no HEAD to compare.
    if (const auto head = currentHead(host, step.path); head && head != step.expectedHead)
        return changed;
    return trashFolderAndDropRecord(host, step.path, *record, trashedSentence(found->worktree));
}

MassActionStatus pruneRecord(const Host &host, const MassAction::PruneRecord &step, const SnapshotScanResult &snapshot)
{
    const auto found = FoundWorktree::in(snapshot, step.projectID, step.path);
    const auto record =
        found && found->worktree.isPrunable ? WorktreeRecord::find(found->project, step.path) : std::nullopt;
    if (!record || record->describes(step.path))
        return MassActionStatus::failure(u"Git no longer lists this record as broken"_s);
    if (entryExists(step.path))
        return MassActionStatus::failure(
            u"Its folder is still there, so the record was kept. Run git worktree repair."_s);
    // Archiving promises that the folder can be moved back and repaired, which takes the record.
    if (record->describesOneIn(archiveFolderOf(found->project.rootPath)))
        return MassActionStatus::failure(
            u"Its folder is in _archived, so the record was kept. Move it back to use it again."_s);
    if (const auto blocker = record->dropBlocker(host.programs))
        return MassActionStatus::failure(*blocker);
    if (!Shell::outputOf(record->drop(host.programs)))
        return MassActionStatus::failure(u"git worktree prune failed"_s);
    return MassActionStatus::success(u"broken record fixed. No files were touched."_s);
}
