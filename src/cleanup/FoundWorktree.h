#pragma once

#include "model/SnapshotScanResult.h"

/// A reviewed worktree, found again in a snapshot by its project's id and its exact path.
struct FoundWorktree {
    ProjectSnapshot project;
    WorktreeSnapshot worktree;

    static std::optional<FoundWorktree> in(const SnapshotScanResult &snapshot, const QString &projectID,
                                           const QString &path)
    {
        const ProjectSnapshot *const project = snapshot.project(projectID);
        const WorktreeSnapshot *const worktree = project ? project->worktreeAt(path) : nullptr;
        return worktree ? std::optional(FoundWorktree{*project, *worktree}) : std::nullopt;
    }

    RuntimeScopeSnapshot runtime() const { return project.runtime(worktree); }
};
