#include "Measure.h"
#include "cleanup/CleanupPlan.h"
#include "cleanup/DiskGrader.h"
#include "disk/DiskScanResult.h"
#include "kit/MadeUp.h"
#include "kit/Sandbox.h"

#include <algorithm>

namespace {

constexpr int worktreesPerProject = 20;
constexpr int itemsPerProject = 250;

/// Projects in which every other worktree is finished, with safe build output spread over all of them.
struct Machine {
    SnapshotScanResult snapshot;
    std::optional<DiskScanResult> disk = DiskScanResult();

    explicit Machine(int projectCount)
    {
        for (int project = 0; project < projectCount; ++project) {
            QList<WorktreeSnapshot> worktrees;
            for (int number = 0; number < worktreesPerProject; ++number) {
                const QString branch = u"work-%1-%2"_s.arg(project).arg(number);
                worktrees << (number % 2 ? MadeUp::mergedWorktree(branch) : MadeUp::worktree(branch));
            }
            for (int number = 0; number < itemsPerProject; ++number) {
                const QString root = worktrees[number % worktreesPerProject].path;
                disk->caches.append(
                    {.path = root + u"/package-%1/dist"_s.arg(number), .rootPath = root, .bytes = 4096});
            }
            snapshot.projects << MadeUp::project(u"project-%1"_s.arg(project), worktrees);
        }
    }

    /// All that follows a scan for the sidebar's badge.
    void plan() const
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto rows = workspaceRows(snapshot, {}, now);
        const DiskGrader grader(snapshot, rows, MachineUse(), now);
        const auto made = CleanupPlan::make(CleanupTriage::make(rows, {}), {}, disk, grader, std::nullopt, now);
        ASSERT_GT(made.totalBytes, 0u);
    }
};

TEST(CleanupPlanBench, GrowsInStepWithTheMachine)
{
    const Machine whole(20);
    // As much work in all, so that a busy computer interrupts both pieces alike.
    const QList<Machine> tenths(10, Machine(2));
    const auto planTenths = [&] { std::ranges::for_each(tenths, &Machine::plan); };
    const QList<double> medians = medianMilliseconds({[&] { whole.plan(); }, planTenths}, 31);
    // Quadratic work would give 10. The small machine gains about 2 by staying in the processor's caches.
    reportRatio("The plan for 400 worktrees and 5,000 disk items, against ten of a tenth", medians[0], medians[1], 3);
}

} // namespace
