#pragma once

#include "model/WorkspaceRow.h"

inline constexpr int abandonedAfterDays = 30;

struct AbandonedProject {
    ProjectSnapshot project;
    QList<WorkspaceRow> rows;
    /// Whole days since its newest Git activity.
    int days = 0;
};

/// The worktree rows, sorted into the lists that suggestions are made of. What the user ignored is in none.
struct CleanupTriage {
    QList<WorkspaceRow> safe;
    /// Finished, but something still runs.
    QList<WorkspaceRow> stale;
    /// Merged and pushed, with uncommitted files.
    QList<WorkspaceRow> mergedUnclean;
    QList<WorkspaceRow> prunable;
    /// Unfinished and idle, so that the user has to decide.
    QList<WorkspaceRow> triage;
    /// Idle the longest first.
    QList<AbandonedProject> abandoned;

    static CleanupTriage make(const QList<WorkspaceRow> &rows, const AppSettings &settings);
    /// Takes the figures of a snapshot that differs from its own in nothing else.
    void renewFigures(const SnapshotScanResult &snapshot);
};

/// It is known to hold uncommitted files or unpushed commits.
bool hasUnsavedWork(const WorktreeSnapshot &worktree);

/// The whole days since the newest activity in a project's rows. Nothing while something runs or a date is unknown.
std::optional<int> projectIdleDays(const QList<WorkspaceRow> &rows);
