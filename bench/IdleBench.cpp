#include "Measure.h"
#include "kit/Child.h"
#include "kit/store/StoreFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>

#include <ctime>
#include <list>

using IdleStore = StoreFixture;

TEST_F(IdleStore, UsesLessThanAHundredthOfACore)
{
    constexpr int projectCount = 40;
    constexpr int linkedWorktreesEach = 4;
    constexpr int otherProcessCount = 400;
    /// Two rescans of the runtime and sixteen usage ticks.
    constexpr auto duration = 65s;

    SnapshotScanResult found;
    std::list<Child> processes;
    for (int project = 0; project < projectCount; ++project) {
        QList<WorktreeSnapshot> worktrees;
        while (worktrees.size() < linkedWorktreesEach)
            worktrees << MadeUp::mergedWorktree(u"work-%1-%2"_s.arg(project).arg(worktrees.size()));
        found.projects << MadeUp::project(u"app%1"_s.arg(project), worktrees);
        QDir().mkpath(worktrees.first().path);
        processes.emplace_back(u"node"_s, worktrees.first().path, QStringList{u"http"_s});
    }
    for (int other = 0; other < otherProcessCount; ++other)
        processes.emplace_back(u"other"_s, Sandbox::home());

    options = {};
    show(found);
    state().refreshRuntime();
    ASSERT_TRUE(waitUntil([&] { return state().webPorts().size() == projectCount; }));
    state().restartAutomaticRefresh();
    state().startUsageTickerIfNeeded();

    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    QElapsedTimer elapsed;
    elapsed.start();
    const std::clock_t before = std::clock();
    loop.exec();
    const double busyMilliseconds = 1000.0 * double(std::clock() - before) / CLOCKS_PER_SEC;

    ASSERT_TRUE(state().systemPressure());
    reportRatio("The idle store's CPU time with 200 worktrees and 440 processes, against 1 % of a core",
                busyMilliseconds, double(elapsed.elapsed()) / 100, 1);
}
