#pragma once

#include <QDateTime>
#include <QList>

#include <optional>

/// One path from Git's status.
struct DirtyEntry {
    enum class Kind { modified, untracked, staged, deleted, renamed, conflict };

    QString path;
    Kind kind = Kind::modified;
    /// An untracked cache folder, which does not count as uncommitted work.
    bool isFurniture = false;

    bool operator==(const DirtyEntry &) const = default;
};

/// Why nothing was read of a worktree whose path is not valid UTF-8.
QString unreadablePathReason();

/// What is at a moved folder's old path now: nothing, or another folder that took its place.
enum class PathSince { free, taken };
/// Why Git's record of a worktree stays while a move left its folder in the Trash at `inTrash`: putting the folder
/// back takes the record.
QString recordKeptForTrashReason(const QString &inTrash, PathSince atItsPath);

/// One Git worktree. A fact that Git did not give has no value.
struct WorktreeSnapshot {
    QString path;
    /// "detached@" and the short commit for a detached worktree.
    QString branch;
    QString head;
    QString headSubject;

    bool isMainCheckout = false;
    /// Git lists the record, but its folder is gone, or has lost its ".git" file.
    bool isPrunable = false;
    bool isLocked = false;
    bool isDetached = false;
    bool pathExists = true;
    /// Where a move left the folder of a broken record in the Trash, with our note. Fixing the record would cut the
    /// folder's way back, so it is not offered.
    std::optional<QString> folderInTrash;

    /// The merge target, when it contains HEAD.
    std::optional<QString> mergedInto;
    /// The merge target contains HEAD, but no commit was ever made in the worktree (a new one, or one whose record
    /// Git made anew) and it has not been idle for `cleanupInactivityHours`: work that has just begun, not merged.
    bool countsAsNewWork = false;
    std::optional<int> unpushedCommitCount;
    std::optional<int> behindCommitCount;

    /// These two leave furniture out.
    std::optional<bool> isDirty;
    std::optional<int> dirtyFileCount;
    /// These two count everything.
    std::optional<int> modifiedFileCount;
    std::optional<int> untrackedFileCount;
    QList<DirtyEntry> dirtyEntries;
    std::optional<QString> statusError;

    std::optional<QDateTime> lastActivity;
    std::optional<QDateTime> lastCommitAt;

    bool hasKnownGitState() const { return isDirty.has_value() && unpushedCommitCount.has_value(); }
    /// Whether `path` is the folder's own, as opposed to a text that stands for a name which is not valid UTF-8.
    /// Nothing is read of such a folder, and it never goes.
    bool hasExactPath() const;
    /// A linked worktree whose folder is there, with all of its commits merged and pushed.
    bool isMergedAndPushed() const;
    bool isCleanMergedCandidate() const { return isMergedAndPushed() && isDirty == false; }
    /// The dirty entries that are work.
    QList<DirtyEntry> leftoverEntries() const;
    /// How many of the untracked entries are furniture, when Git's status was read.
    std::optional<int> cacheFolderCount() const;

    bool operator==(const WorktreeSnapshot &) const = default;
};
