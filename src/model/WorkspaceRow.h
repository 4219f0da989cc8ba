#pragma once

#include "model/AppSettings.h"
#include "model/CleanupEvaluation.h"
#include "model/RuntimeScope.h"
#include "model/SnapshotScanResult.h"

/// One worktree, or what a project runs outside its worktrees, as it stood at `now`.
struct WorkspaceRow {
    ProjectSnapshot project;
    std::optional<WorktreeSnapshot> worktree;
    RuntimeScopeSnapshot runtime;
    AppSettings settings;
    QDateTime now;
    /// Another worktree or project lies inside its folder.
    bool holdsAnotherCheckout = false;
    /// False when the scan could not establish what runs, so that an empty `runtime` proves nothing.
    bool runtimeIsKnown = true;
    /// What a stop here cannot take down (`SnapshotScanResult::stopLimits`).
    StackStopLimits stopLimits;

    QString id() const { return worktree ? worktree->path : u"project-runtime:"_s + project.id(); }
    /// The worktree's folder, or the project's.
    const QString &path() const { return worktree ? worktree->path : project.rootPath; }
    /// The branch, or the project's name.
    QString displayName() const;
    RuntimeScope scope() const;

    CleanupEvaluation cleanup() const { return evaluateCleanup(*this); }
    std::optional<qint64> gitIdleMinutes() const;
    QString gitStatusLine() const;

    /// Merged and pushed, with no uncommitted work.
    bool isSettledMerged() const;
    bool isMergedButUnclean() const;
    bool isFinishedButRunning() const { return isSettledMerged() && runtime.activeRuntimeCount() > 0; }
    std::optional<QString> doneBadge() const;
    /// Why the work counts as finished.
    QList<CleanupCheck> doneEvidence() const;

    /// Its CPU or memory is at or above the user's threshold.
    bool exceedsThresholds() const;
    /// The ports above 0 of its processes and containers, ascending, once each.
    QList<int> ports() const;
    /// Whether every word of the query occurs in its names, paths or ports.
    bool matches(const QString &query) const;
};

/// A row for each worktree, and after a project's worktrees one for what it runs outside them, if anything.
QList<WorkspaceRow> workspaceRows(const SnapshotScanResult &snapshot, const AppSettings &settings,
                                  const QDateTime &now);
