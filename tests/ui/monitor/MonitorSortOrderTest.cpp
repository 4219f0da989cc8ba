#include "ui/monitor/MonitorSortOrder.h"

#include "platform/UserDefaults.h"
#include "ui/monitor/RowFixture.h"

using SortOrder = RowFixture;

TEST_F(SortOrder, EachModeHasItsRuleAndNamesBreakTies)
{
    project = MadeUp::project(u"shop"_s,
                              {MadeUp::worktree(u"Feature-10"_s), MadeUp::worktree(u"feature-2"_s),
                               MadeUp::worktree(u"busy"_s), MadeUp::mergedWorktree(u"done"_s)});
    const QDateTime now = state().now();
    for (WorktreeSnapshot &worktree : project.worktrees)
        worktree.lastActivity = now.addDays(-1);
    project.worktrees[1].lastActivity = now;
    project.worktrees[3].lastActivity.reset();
    project.listeners = {MadeUp::server(10, 3000, project.worktrees[3].path, 90),
                         MadeUp::server(11, 3001, project.worktrees[4].path, 0)};

    const auto names = [this](MonitorSortOrder order) {
        return mapped(sortedRows(rows(), order), &WorkspaceRow::displayName).join(u' ');
    };
    EXPECT_EQ(names(MonitorSortOrder::load), u"done busy feature-2 Feature-10 main"_s);
    EXPECT_EQ(names(MonitorSortOrder::name), u"busy done feature-2 Feature-10 main"_s);
    EXPECT_EQ(names(MonitorSortOrder::date), u"Feature-10 done feature-2 main busy"_s);
}

TEST_F(SortOrder, IsStoredAndAnUnknownTextMeansLoad)
{
    EXPECT_EQ(storedMonitorSortOrder(host.places), MonitorSortOrder::load);
    storeMonitorSortOrder(host.places, MonitorSortOrder::date);
    EXPECT_EQ(userDefaults(host.places).value("monitorSortOrder").toString(), u"date"_s);
    EXPECT_EQ(storedMonitorSortOrder(host.places), MonitorSortOrder::date);
    userDefaults(host.places).setValue("monitorSortOrder", "Name");
    EXPECT_EQ(storedMonitorSortOrder(host.places), MonitorSortOrder::load);
}
