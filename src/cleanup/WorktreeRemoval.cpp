#include "cleanup/WorktreeRemoval.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Text.h"
#include "cleanup/Archive.h"
#include "cleanup/FoundWorktree.h"
#include "cleanup/WorktreeFolder.h"
#include "cleanup/WorktreeState.h"
#include "platform/FileStatus.h"
#include "platform/Trash.h"
#include "scan/Git.h"
#include "scan/GitStatus.h"
#include "scan/ProcessFootprint.h"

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

/// How many commits of HEAD no remote holds. The folder may be the worktree's or its record's.
std::optional<QString> unpushedCount(const Host &host, const QString &folder)
{
    return askGit(host, folder, {u"rev-list"_s, u"--count"_s, u"HEAD"_s, u"--not"_s, u"--remotes"_s});
}

bool isStillMergedAndPushed(const Host &host, const FoundWorktree &found)
{
    const WorktreeSnapshot &worktree = found.worktree;
    return currentHead(host, worktree.path) == worktree.head
        && askGit(host, found.project.rootPath,
                  {u"merge-base"_s, u"--is-ancestor"_s, worktree.head, *worktree.mergedInto})
        && unpushedCount(host, worktree.path) == u"0"_s;
}

/// What the checks saw, for a second look once the folder has moved.
struct Checked {
    QString path;
    WorktreeRecord record;
    /// The folder itself, which a link or another folder may take the place of.
    DiskFileIdentity folder;
    WorktreeRecord::Mark mark;
};

/// Takes down what the second look compares, then makes the checks that a scan cannot. It comes first, so that
/// whatever changes while the checks run shows when the moved folder is looked at again.
Result<Checked> check(const Host &host, const ProjectSnapshot &project, const QString &path,
                      const QStringList &protectedPaths)
{
    // Nothing follows a link here: one that took the place of the folder is not the folder.
    if (const auto blocker = linkBlocker(path))
        return Failure{*blocker};
    const auto folder = fileIdentity(path);
    const auto found = WorktreeRecord::find(project, path);
    if (!folder || !folder->isFolder() || !found)
        return Failure{u"The worktree changed since the scan, so it was left alone."_s};
    const auto mark = found->mark(host.programs);
    if (!mark)
        return Failure{u"Git could not tell whether commits would be lost, so it was left alone."_s};
    const auto record = clearedForTrash(host, project, path, protectedPaths);
    if (!record)
        return Failure{record.error()};
    return Checked{path, *record, *folder, *mark};
}

/// Why what the processes do there keeps the folder, or nothing. A watch on something inside it is met only by a walk.
std::optional<QString> usersBlocker(const std::optional<ProcessFootprint> &footprint, const QString &folder)
{
    if (!footprint)
        return u"Velk Zeduv could not tell what runs in it, so it was left alone."_s;
    if (const auto user = footprint->user(folder))
        return describedUser(*user) + u", so it was left alone."_s;
    return std::nullopt;
}

/// Why what runs there, or a view mounted of it, keeps the folder, or nothing, as it is asked right before the move.
std::optional<QString> processBlocker(const Host &host, const QString &folder)
{
    const auto footprint = ProcessFootprint::current(host);
    if (auto blocker = usersBlocker(footprint, folder))
        return blocker;
    if (auto blocker = watchBlocker(folder, Watchers(footprint->entries)))
        return blocker;
    return overlayBlocker(host, folder);
}

/// Why the work that a status shows keeps the folder. `reviewed` is what may go with it.
std::optional<QString> uncommittedBlocker(const Result<GitStatus> &status, const QList<DirtyEntry> &reviewed)
{
    if (!status)
        return u"Git status could not be checked again, so it was left alone."_s;
    const auto isNew = [&](const DirtyEntry &entry) {
        return !entry.isFurniture && !findBy(reviewed, &DirtyEntry::path, entry.path);
    };
    if (const auto count = std::ranges::count_if(status->entries, isNew); count > 0)
        return counted(count, u"uncommitted file"_s) + u" appeared since the scan, so it was left alone."_s;
    return std::nullopt;
}

/// What changed in the record's own files since they were checked, or nothing.
std::optional<QString> recordChange(const WorktreeRecord::Files &checked,
                                    const std::optional<WorktreeRecord::Files> &now)
{
    if (!now)
        return u"Git could not tell whether commits would be lost, so it was left alone."_s;
    if (now->head != checked.head)
        return u"Its HEAD moved during the clean, so it was left alone."_s;
    if (now->refs != checked.refs)
        return u"Its refs or their reflogs changed during the clean, so it was left alone."_s;
    return std::nullopt;
}

/// What the sentence of success says, looked at again once the folder lies in the Trash.
struct Promise {
    /// The uncommitted files that go with the folder.
    QList<DirtyEntry> reviewedFiles;
    /// The HEAD that was checked, or nothing for a branch without a commit.
    std::optional<QString> head;
    /// Whether it says that the branch stays on origin.
    bool isPushed = false;
};

/// The moved folder is still the one that was checked, with nothing new for Git, Git's record of it as it was checked,
/// nothing running there, nothing mounted inside and no overlay that shows it. The walk of the folder comes after the
/// process check, nearest the record's drop: what appears inside after it goes to the Trash with the folder, and a
/// volume mounted there would be emptied with it. Only our mount table, the processes, quickly, and the record's own
/// files are read after the walk.
std::optional<QString> secondLook(const Host &host, const Checked &checked, const QString &moved,
                                  const Promise &promise)
{
    const auto folder = fileIdentity(moved);
    if (!folder || !folder->isFolder() || folder->device != checked.folder.device
        || folder->inode != checked.folder.inode)
        return u"Something else took the place of its folder during the clean, so it was left alone."_s;
    if (auto blocker = uncommittedBlocker(gitStatus(host.programs, moved, checkTimeout, Submodules::leftOut),
                                          promise.reviewedFiles))
        return blocker;
    if (auto blocker = checked.record.dropBlocker(host.programs))
        return blocker;
    if (auto blocker = unfinishedOperation(checked.record.gitFolder()))
        return blocker;
    const auto mark = checked.record.mark(host.programs);
    if (!mark)
        return u"Git could not tell whether commits would be lost, so it was left alone."_s;
    if (mark->commit != checked.mark.commit)
        return u"Its HEAD moved during the clean, so it was left alone."_s;
    if (auto change = recordChange(checked.mark.files, mark->files))
        return change;
    // Once more, through the record, which leads to the folder wherever it is. HEAD is read last of all that Git is
    // asked.
    if (promise.isPushed && unpushedCount(host, checked.record.gitFolder()) != u"0"_s)
        return u"It has commits that no remote holds now, so it was left alone."_s;
    if (currentHead(host, checked.record.gitFolder()) != promise.head)
        return u"Its HEAD moved during the clean, so it was left alone."_s;
    const auto footprint = ProcessFootprint::current(host);
    if (auto blocker = usersBlocker(footprint, moved))
        return blocker;
    if (auto blocker = movedContentsBlocker(moved, Watchers(footprint->entries)))
        return blocker->replace(moved, checked.path);
    if (auto blocker = overlayBlocker(host, moved, checked.path))
        return blocker;
    // The full reading and the walk take the longest, and a process that started meanwhile, or one that went to work
    // in the folder, is in a quick second reading: whole for a new one, the working folder for the rest. What one read
    // before began to hold, map or watch there since goes unseen, and so does a watch that a new one set on something
    // inside, which only a walk meets.
    if (auto blocker = usersBlocker(ProcessFootprint::since(*footprint, host), moved))
        return blocker;
    // Git was last asked before the process check and the walk, which take the longest. A commit on a detached HEAD
    // since then changes HEAD and its reflog, and a new ref or reflog entry changes the refs: read straight from the
    // files, the record shows either until Git starts to drop it.
    return recordChange(checked.mark.files, checked.record.files());
}

MassActionStatus putBack(const Host &host, const Checked &checked, const TrashedItem &moved, const QString &reason)
{
    const auto back = host.trash->putBack(moved);
    // While the folder was away, a prune by somebody else could have taken the record.
    const bool isRecordKept = entryExists(checked.record.gitFolder());
    // What lies in the Trash now is changed all the same, and the user must know where to find it.
    if (!back) {
        return MassActionStatus::failure(
            reason
                + u" But it could not be put back where it was (%1), so it is in the Trash at %2. %3"_s.arg(
                    back.error(), moved.path,
                    isRecordKept ? u"Git's record of it was kept."_s : u"Git no longer has a record of it."_s),
            MassActionStatus::Done::part);
    }
    return MassActionStatus::failure(
        reason
        + (isRecordKept ? u" It was put back from the Trash, and Git's record of it was kept."_s
                        : u" It was put back from the Trash, but Git no longer has a record of it."_s));
}

/// Why Git did not drop the record, to follow "but".
QString dropFailure(const ShellOutcome &dropped)
{
    if (!dropped)
        return u"git did not run to drop its record: "_s + dropped.error().message;
    const QString complaint = QString::fromUtf8(dropped->standardError).trimmed();
    return u"git worktree remove refused to drop its record: "_s
        + (complaint.isEmpty() ? u"status %1"_s.arg(dropped->exitCode) : complaint);
}

/// Moves the folder, looks at it again, and drops the record only when nothing changed. `done` is the sentence for
/// when every step succeeds.
MassActionStatus trashFolderAndDropRecord(const Host &host, const Checked &checked, const Promise &promise,
                                          const QString &done)
{
    const auto moved = host.trash->moveToTrash(checked.path);
    if (!moved)
        return MassActionStatus::failure(u"Could not move the folder to the Trash: "_s + moved.error());
    if (const auto change = secondLook(host, checked, moved->path, promise))
        return putBack(host, checked, *moved, *change);

    // What changes in the record after its files were read, what appears in the folder after the walk, and a process
    // that starts to work there after the quick reading go unseen until the record is gone: the time to start Git and
    // for it to delete the record.
    const ShellOutcome dropped = checked.record.drop(host.programs);
    if (dropped && dropped->exitCode == 0)
        return MassActionStatus::success(done);
    // Git would delete what is at the path now, so the record is not dropped, and the folder cannot go back there.
    if (const auto taken = fileIdentity(checked.path); !dropped && taken)
        return MassActionStatus::failure(
            u"folder moved to the Trash, where it is at %1, but %2 took its place at %3 meanwhile, so Git's record of "
            "it was kept. Move that aside and put this one back from the Trash to use it again."_s.arg(
                moved->path, taken->isFolder() ? u"another folder"_s : u"something else"_s, checked.path),
            MassActionStatus::Done::part);
    // Git keeps a record that was locked at the last moment, and then the folder belongs back with it.
    if (const auto blocker = dropped ? checked.record.dropBlocker(host.programs) : std::nullopt)
        return putBack(host, checked, *moved, *blocker);
    // The folder is in the Trash all the same, and the report must not call it left alone.
    return MassActionStatus::failure(u"folder moved to the Trash, but "_s + dropFailure(dropped),
                                     MassActionStatus::Done::part);
}

/// Where the folder that the record describes lies in the Trash, when a move left it there.
std::optional<QString> recordsFolderInTrash(const Trash &trash, const WorktreeRecord &record, const QString &path)
{
    for (const Trash::Note &note : trash.notesNaming(path)) {
        if (record.describes(note.item))
            return note.item;
    }
    return std::nullopt;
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
    const auto checked = check(host, found->project, step.path, protectedPaths);
    if (!checked)
        return MassActionStatus::failure(checked.error());
    if (!isStillMergedAndPushed(host, *found))
        return MassActionStatus::failure(u"Its commits or merge state changed since the scan, so nothing was moved."_s);
    const auto status = gitStatus(host.programs, step.path, checkTimeout);
    if (const auto blocker = uncommittedBlocker(status, {}))
        return MassActionStatus::failure(*blocker);
    if (const auto blocker = processBlocker(host, step.path))
        return MassActionStatus::failure(*blocker);

    return trashFolderAndDropRecord(host, *checked, {{}, step.expectedHead, true},
                                    removedSentence(status->entries.size()));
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

    const auto checked = check(host, found->project, step.path, protectedPaths);
    if (!checked)
        return MassActionStatus::failure(checked.error());
    // A branch without a commit has no HEAD to compare.
    const auto head = currentHead(host, step.path);
    if (head && head != step.expectedHead)
        return changed;
    if (const auto blocker = processBlocker(host, step.path))
        return MassActionStatus::failure(*blocker);

    const Promise promise{found->worktree.dirtyEntries, head, commitsAreMergedAndPushed(found->worktree)};
    return trashFolderAndDropRecord(host, *checked, promise, trashedSentence(found->worktree));
}

MassActionStatus pruneRecord(const Host &host, const MassAction::PruneRecord &step, const SnapshotScanResult &snapshot)
{
    const auto found = FoundWorktree::in(snapshot, step.projectID, step.path);
    const auto record =
        found && found->worktree.isPrunable ? WorktreeRecord::find(found->project, step.path) : std::nullopt;
    if (!record || record->describes(step.path))
        return MassActionStatus::failure(u"Git no longer lists this record as broken"_s);
    if (entryExists(step.path)) {
        // Repairing would tie the record to the folder that took the place of its own.
        if (const auto moved = recordsFolderInTrash(*host.trash, *record, step.path))
            return MassActionStatus::failure(recordKeptForTrashReason(*moved, PathSince::taken));
        return MassActionStatus::failure(
            u"Its folder is still there, so the record was kept. Run git worktree repair."_s);
    }
    // A move cut short, or one whose record Git did not drop, leaves the folder in the Trash, and putting it back from
    // there takes the record.
    if (const auto moved = recordsFolderInTrash(*host.trash, *record, step.path))
        return MassActionStatus::failure(recordKeptForTrashReason(*moved, PathSince::free));
    // Archiving promises that the folder can be moved back and repaired, which takes the record.
    if (record->describesOneIn(archiveFolderOf(found->project.rootPath)))
        return MassActionStatus::failure(
            u"Its folder is in _archived, so the record was kept. Move it back to use it again."_s);
    if (const auto blocker = record->dropBlocker(host.programs))
        return MassActionStatus::failure(*blocker);
    if (const ShellOutcome dropped = record->drop(host.programs); !dropped || dropped->exitCode != 0)
        return MassActionStatus::failure(u"The record was kept: "_s + dropFailure(dropped) + u'.');
    return MassActionStatus::success(u"broken record fixed. No files were touched."_s);
}
