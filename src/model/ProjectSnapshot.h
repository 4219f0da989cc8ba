#pragma once

#include "model/RuntimeScopeSnapshot.h"
#include "model/WorktreeSnapshot.h"

/// One repository with its worktrees and all that runs in them.
struct ProjectSnapshot {
    QString name;
    QString rootPath;
    /// The canonical path of Git's common directory.
    std::optional<QString> repositoryIdentifier;
    QList<WorktreeSnapshot> worktrees;
    QList<ContainerSnapshot> containers;
    QList<ProcessListener> listeners;
    /// Containers filed elsewhere that mount one of its folders, or a folder above one that they may use.
    QList<ContainerSnapshot> sharedContainers;
    /// Runs of Git that did not finish in time while it was read, each leaving some of its facts unknown.
    int timedOutGitRuns = 0;

    QString id() const { return repositoryIdentifier.value_or(rootPath); }

    /// The worktree with exactly this path, or null.
    const WorktreeSnapshot *worktreeAt(const QString &path) const;
    /// The innermost worktree that holds the path, by text alone.
    std::optional<QString> owningWorktreePath(const QString &path) const;

    RuntimeScopeSnapshot runtime(const WorktreeSnapshot &worktree) const;
    /// What no worktree owns.
    RuntimeScopeSnapshot unassignedRuntime() const;
    /// Everything, the worktrees included.
    RuntimeScopeSnapshot wholeRuntime() const { return {id(), containers, listeners}; }

    QList<ComposeStackSnapshot> composeStacks() const { return composeStacksOf(containers); }
    bool hasRuntime() const;
    double totalCPUPercent() const { return wholeRuntime().totalCPUPercent(); }
    quint64 totalResidentMemoryBytes() const { return wholeRuntime().totalResidentMemoryBytes(); }

    bool operator==(const ProjectSnapshot &) const = default;
};
