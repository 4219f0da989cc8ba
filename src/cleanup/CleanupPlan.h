#pragma once

#include "cleanup/CleanupTriage.h"
#include "cleanup/MassAction.h"

#include <QSet>

class DiskGrader;
struct DiskScanResult;

/// One thing that Smart Scan offers to clean.
struct CleanupPlanItem {
    /// What it is. A category holds several, and what is true of one need not be true of the others.
    enum class Source {
        finishedRuntime,
        orphan,
        simulator,
        record,
        worktree,
        cache,
        agentSpace,
        artifact,
        toolStorage
    };

    /// Unique within the plan, and the same from one plan to the next.
    QString id;
    CleanupCategory category = CleanupCategory::servers;
    Source source = Source::finishedRuntime;
    QString title;
    /// Its project or owner. It may be empty.
    QString project;
    /// Why it is safe to clean.
    QString reason;
    quint64 bytes = 0;
    quint64 memoryBytes = 0;
    QString path;
    MassActionKind kind;

    bool operator==(const CleanupPlanItem &) const = default;
};

/// Something that a clean cannot do, and the command that does it.
struct CleanupHandStep {
    /// Unique within the plan, and the same from one plan to the next.
    QString id;
    QString title;
    /// Where it runs: the project and the worktree.
    QString place;
    QString reason;
    QString command;
    /// How many containers the command stops.
    qsizetype containerCount = 1;

    bool operator==(const CleanupHandStep &) const = default;
};

/// What Smart Scan offers. It is made from values alone, in one pass, and is cheap to copy.
struct CleanupPlan {
    QList<CleanupPlanItem> items;
    /// These two are shown, and never turned into items.
    QList<WorkspaceRow> decisionRows;
    QList<AbandonedProject> inactiveProjects;
    /// The `bytes` of all the items.
    quint64 totalBytes = 0;
    /// Shown with their commands, and never turned into items.
    QList<CleanupHandStep> byHand;

    /// A safe worktree whose path is among `protectedWorktrees` is left out.
    static CleanupPlan make(const CleanupTriage &triage, const QSet<QString> &protectedWorktrees,
                            const std::optional<DiskScanResult> &diskScan, const DiskGrader &grader,
                            const std::optional<LeftoversReport> &leftovers, const QDateTime &now);
    /// Takes the figures of a triage that differs from its own in nothing else.
    void renewFigures(const CleanupTriage &triage);

    /// Names what runs in the row: "the web stack and node".
    static QString runtimeSummary(const WorkspaceRow &row);

    QList<CleanupPlanItem> itemsIn(CleanupCategory category) const;
    /// The steps for the selected ids, category by category.
    QList<MassActionItem> actionItems(const QSet<QString> &selected) const;
    /// An item inside another selected one is not counted again.
    quint64 bytes(const QSet<QString> &selected) const;
    quint64 memoryBytes(const QSet<QString> &selected) const;
};
