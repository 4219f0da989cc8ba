#include "Measure.h"
#include "base/Parallel.h"
#include "kit/LargeWorkspace.h"
#include "kit/Workspace.h"
#include "scan/SnapshotScanner.h"

namespace {

constexpr int repositoryCount = 40;
constexpr int statusesAtOnce = 8;

TEST(Scan, CostsLittleMoreThanTheStatusesAndGrowsLinearly)
{
    const AppSettings single = Workspace().settings();
    AppSettings doubled = single;
    doubled.projectRoots << Sandbox::home() + u"/More"_s;
    const QStringList checkouts = buildLargeWorkspace(doubled.projectRoots.first(), repositoryCount);
    buildLargeWorkspace(doubled.projectRoots.last(), repositoryCount);

    // One host throughout, so that its CPU meter is warm, as the running application's is.
    const Host host = currentHost();
    const auto scan = [&](const AppSettings &settings) {
        const auto worktrees = summed(SnapshotScanner(host).scanResult(settings).projects, &ProjectSnapshot::worktrees);
        EXPECT_EQ(std::ranges::count_if(worktrees, &WorktreeSnapshot::hasKnownGitState),
                  checkouts.size() * settings.projectRoots.size());
    };
    const auto statuses = [&] {
        Parallel::forEach(checkouts.size(), statusesAtOnce, [&](qsizetype index) {
            const QStringList status{u"-C"_s, checkouts[index], u"--no-optional-locks"_s, u"status"_s,
                                     u"--porcelain"_s};
            EXPECT_TRUE(Shell::outputOf(host.programs.run(Tool::git, status, 60s)));
        });
    };

    const auto times = medianMilliseconds({statuses, [&] { scan(single); }, [&] { scan(doubled); }});
    reportRatio("Full scan of 200 worktrees / git status in each", times[1], times[0], 2.2);
    reportRatio("Full scan of 400 worktrees / of 200", times[2], times[1], 2.2);
}

} // namespace
