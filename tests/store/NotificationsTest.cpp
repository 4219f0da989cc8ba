#include "kit/Child.h"
#include "kit/DesktopSession.h"
#include "kit/Workspace.h"
#include "kit/store/StoreFixture.h"

#include <QDir>

namespace {

struct Notifications : StoreFixture {
    const WorktreeSnapshot tree = MadeUp::mergedWorktree(u"checkout"_s);

    /// How many notifications a scan brings that finds a server with this CPU in the merged worktree, or none.
    qsizetype postedByScan(std::optional<double> cpuPercent)
    {
        auto shop = MadeUp::project(u"shop"_s, {tree});
        if (cpuPercent)
            shop.listeners = {MadeUp::server(7, 3000, tree.path, *cpuPercent),
                              MadeUp::server(7, 3001, tree.path, *cpuPercent)};
        desktop->notifications.clear();
        show({.projects = {shop}});
        return desktop->notifications.size();
    }
};

} // namespace

TEST_F(Notifications, TellOnceOfAProcessThatStaysHot)
{
    const std::pair<double, int> scans[] = {{95, 0}, {10, 0}, {95, 0}, {95, 1}, {99, 0}, {10, 0}, {95, 0}, {95, 1}};
    for (const auto &[cpuPercent, expected] : scans)
        EXPECT_EQ(postedByScan(cpuPercent), expected);
    EXPECT_EQ(desktop->notifications.value(0).title, "node is using 95% CPU");

    show({.issues = {{.source = ScanSource::processes}}});
    EXPECT_EQ(postedByScan(95) + postedByScan(95), 0);
}

TEST_F(Notifications, TellOnceADayOfFinishedWorkThatRanOnForAnHour)
{
    EXPECT_EQ(postedByScan(1), 0);
    advance(59min);
    EXPECT_EQ(postedByScan(std::nullopt), 0);
    advance(2min);
    EXPECT_EQ(postedByScan(1), 0);
    advance(1h);
    EXPECT_EQ(postedByScan(1), 1);
    advance(23h);
    EXPECT_EQ(postedByScan(1), 0);
    advance(1h);
    ASSERT_EQ(postedByScan(1), 1);

    quit();
    desktop->notifications.first().action->perform();
}

TEST_F(Notifications, OfferNoStopForAStackThatOnlyTheUserCanStop)
{
    auto shop = MadeUp::project(u"shop"_s, {tree});
    shop.containers = {MadeUp::container(u"web"_s, u"db"_s, tree.path)};
    // A stack whose folder is gone is stopped without compose.
    ASSERT_TRUE(QDir().mkpath(tree.path));
    for (const auto duration : {0min, 61min})
        advance(duration), show({.projects = {shop}, .lacksCompose = true});

    ASSERT_EQ(desktop->notifications.size(), 1);
    EXPECT_EQ(desktop->notifications.first().title, "Finished work is still running");
    EXPECT_FALSE(desktop->notifications.first().action);
}

TEST_F(Notifications, WaitWhileTheyAreSwitchedOff)
{
    const auto allow = [this](bool isOn) {
        state().settings.edit([=](AppSettings &all) { all.notifiesOnHighCPU = all.notifiesOnStaleRuntime = isOn; });
    };
    allow(false);
    EXPECT_EQ(postedByScan(95), 0);
    advance(2h);
    EXPECT_EQ(postedByScan(95), 0);
    allow(true);
    EXPECT_EQ(postedByScan(95), 2);
}

TEST_F(Notifications, StopARealServerFromTheButtonOfARealNotification)
{
    REQUIRE_OWN_PROCESSES();
    DesktopSession session;
    const Workspace workspace;
    const Child server(u"node"_s, workspace.repository(u"shop"_s).mergedWorktree(u"checkout"_s).path, {u"http"_s});
    host.desktop = linuxHost().desktop;
    useRealScans();
    state().settings.set(workspace.settings());
    scan();
    advance(1h);
    scan();

    ASSERT_TRUE(session.waitForNotification(u"checkout in shop is merged and pushed"_s));
    DesktopSession::chooseAction();
    EXPECT_EQ(takeMessage().kind, ActionMessage::Kind::success);
    EXPECT_TRUE(waitUntil([&] { return !server.isAlive(); }));
}
