#pragma once

#include "disk/insight/PullRequestRef.h"

#include <QDateTime>
#include <QList>

struct ProcessRef {
    int pid = 0;
    QString name;

    bool operator==(const ProcessRef &) const = default;
};

/// Files of a worktree that have links elsewhere too, all alike: each has the same number of links in the same
/// worktrees of the report, and as many in all.
struct SharedFiles {
    /// The same number in each worktree that holds these files.
    qint64 group = 0;
    /// Links of each file inside this worktree, and in all.
    qint64 links = 0;
    qint64 allLinks = 0;
    /// On disk, each file once.
    quint64 bytes = 0;

    bool operator==(const SharedFiles &) const = default;
};

/// What one worktree takes on disk, and what speaks for and against removing it.
struct WorktreeStorage {
    /// The processes of one name.
    struct Users {
        QString name;
        QList<int> pids;

        bool operator==(const Users &) const = default;
    };

    QString path;
    QString projectName;
    QString branch;
    bool isMainCheckout = false;
    std::optional<quint64> bytes;
    std::optional<QString> mergedInto;
    /// A merged one is here only when it holds every commit of the worktree.
    std::optional<PullRequestRef> pullRequest;
    std::optional<qint64> modifiedCount;
    std::optional<qint64> untrackedCount;
    /// Of those, the cache folders: they are no work, and they go with the worktree.
    std::optional<qint64> cacheFolderCount;
    std::optional<qint64> unpushedCount;
    std::optional<QDateTime> lastCommitAt;
    /// The processes whose working folder lies in it.
    QList<ProcessRef> inUseBy;
    /// Of its `bytes`, what it shares through hard links.
    QList<SharedFiles> sharedFiles;
    /// False when the processes could not be read, so that an empty `inUseBy` proves nothing.
    bool useIsKnown = true;
    /// The checks that the program runs before it moves a worktree to the Trash found nothing against it. False also
    /// when they did not run.
    bool passedTrashChecks = false;
    /// Why those checks would keep it, when they did.
    std::optional<QString> keptBecause;

    const QString &id() const { return path; }

    /// Why it counts as merged.
    std::optional<QString> mergeEvidence() const;
    bool isMergedLinkedWorktree() const { return !isMainCheckout && mergeEvidence(); }
    /// Untracked files that are work: all of them when the cache folders among them are not known.
    std::optional<qint64> untrackedWorkCount() const
    {
        return untrackedCount ? std::optional(*untrackedCount - cacheFolderCount.value_or(0)) : std::nullopt;
    }
    bool isVerifiedClean() const { return modifiedCount == 0 && untrackedWorkCount() == 0 && unpushedCount == 0; }
    bool isInUse() const { return !inUseBy.isEmpty(); }
    /// Only where the program itself would move it to the Trash.
    bool isSafeToRemove() const
    {
        return isMergedLinkedWorktree() && isVerifiedClean() && useIsKnown && !isInUse() && passedTrashChecks;
    }
    bool isClosedWithoutMerge() const;
    /// Merged, with work that is not committed and pushed, or not known to be.
    bool isMergedWithChanges() const { return isMergedLinkedWorktree() && !isVerifiedClean(); }
    /// Merged and with nothing to commit or push, yet not safe: the checks keep it, something works there, or what
    /// runs there could not be read.
    bool isKeptThoughClean() const { return isMergedLinkedWorktree() && isVerifiedClean() && !isSafeToRemove(); }
    /// Why one that is kept though clean must stay.
    std::optional<QString> reasonKept() const;

    /// The most numerous first.
    QList<Users> inUseSummary() const;

    bool operator==(const WorktreeStorage &) const = default;
};

/// What removing all of them would free: a file counts once, and not at all while a link outside them keeps it. A
/// size that is not known counts as 0.
quint64 totalBytes(const QList<WorktreeStorage> &worktrees);
