#pragma once

#include "cleanup/DiskGrader.h"
#include "kit/MadeUp.h"
#include "kit/Sandbox.h"

/// A made-up machine at a fixed time.
class SuggestionsFixture : public testing::Test
{
protected:
    QDateTime ago(std::chrono::seconds age) const { return now.addSecs(-age.count()); }
    WorktreeSnapshot idleFor(std::chrono::seconds age, WorktreeSnapshot worktree) const
    {
        worktree.lastActivity = ago(age);
        return worktree;
    }

    QList<WorkspaceRow> rows() const { return workspaceRows(snapshot, settings, now); }
    DiskGrader grader() const { return {snapshot, rows(), use, now}; }

    static constexpr auto day = 24h;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    SnapshotScanResult snapshot;
    AppSettings settings;
    std::optional<MachineUse> use = MachineUse();
};
