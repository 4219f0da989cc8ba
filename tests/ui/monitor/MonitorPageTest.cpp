#include "ui/monitor/MonitorPage.h"

#include "base/Paths.h"
#include "kit/store/StoreFixture.h"
#include "ui/monitor/LeftoverGroups.h"
#include "ui/monitor/RuntimeTree.h"
#include "ui/monitor/StrayListeners.h"

using namespace testing;

namespace {

constexpr quint64 megabyte = 1 << 20;

class MonitorPages : public StoreFixture
{
protected:
    MonitorPages()
    {
        ProjectSnapshot shop = MadeUp::project(
            u"shop"_s, {MadeUp::mergedWorktree(u"done"_s), MadeUp::worktree(u"quiet"_s), MadeUp::worktree(u"held"_s)});
        ProcessListener held = MadeUp::server(12, 3002, shop.worktrees[3].path, 0);
        held.state = u"T"_s;
        held.residentMemoryBytes = state().settings().highMemoryThresholdBytes;
        shop.listeners = {MadeUp::server(10, 3000, shop.rootPath, 10),
                          MadeUp::server(11, 3001, shop.worktrees[1].path, 0), held};
        ProjectSnapshot blog = MadeUp::project(u"blog"_s, {MadeUp::worktree(u"busy"_s)});
        blog.listeners = {MadeUp::server(20, 4000, blog.worktrees[1].path, state().settings().highCPUThreshold)};
        show({.projects = {blog, shop}});
    }

    /// "shop: done main" for each group.
    QStringList listed(const MonitorQuery &query)
    {
        return mapped(monitorPage(state(), query).groups, [](const MonitorGroup &group) {
            return group.project().name + u": "_s + mapped(group.rows, &WorkspaceRow::displayName).join(u' ');
        });
    }
};

QStringList treeTexts(const WorkspaceRow &row)
{
    return mapped(runtimeTree(row), [](const RuntimeTreeLine &line) {
        return QStringList{line.glyph, line.name, line.detail, line.stat}.join(u'|');
    });
}

} // namespace

TEST_F(MonitorPages, ListsWhatEachFilterKeepsUnderTheProjectOfItsFirstRow)
{
    using enum MonitorFilter;
    EXPECT_THAT(listed({all}), ElementsAre("shop: done main held", "blog: busy"));
    EXPECT_THAT(listed({running}), ElementsAre("shop: done main", "blog: busy"));
    EXPECT_THAT(listed({paused}), ElementsAre("shop: held"));
    EXPECT_THAT(listed({stale}), ElementsAre("shop: done"));
    EXPECT_THAT(listed({hot}), ElementsAre("blog: busy", "shop: held"));
    EXPECT_EQ(monitorPage(state(), {}).groups.first().figures(), "3 worktrees · 10% CPU");
}

TEST_F(MonitorPages, HeaderAndCountsFollowTheProjectButNotTheSearchOrTheFilter)
{
    publish(state().leftovers, LeftoversReport{.orphans = {{.pid = 40}}});
    EXPECT_TRUE(monitorPage(state(), {}).showsLeftovers);

    const MonitorPage searched = monitorPage(state(), {.filter = MonitorFilter::paused, .search = u"blog"_s});
    EXPECT_EQ(searched.headline, "4 running");
    EXPECT_EQ(searched.subline, "1 is done but still running. Stopping it gives back 100 MB.");
    EXPECT_THAT(searched.filterCounts.values(), ElementsAre(4, 3, 1, 1, 2));
    EXPECT_THAT(searched.groups, IsEmpty());
    EXPECT_EQ(searched.emptyLine, "Nothing is paused.");
    EXPECT_FALSE(searched.showsLeftovers);

    const MonitorPage scoped = monitorPage(state(), {.projectName = u"blog"_s});
    EXPECT_EQ(scoped.headline, "1 running");
    EXPECT_THAT(scoped.subline, Says("your projects started"));
    EXPECT_THAT(scoped.filterCounts.values(), ElementsAre(1, 1, 0, 0, 1));
    EXPECT_FALSE(scoped.showsLeftovers);
}

TEST(RuntimeTree, ListsStacksThenLoneContainersThenProcesses)
{
    WorkspaceRow row{.worktree = MadeUp::worktree(u"cart"_s)};
    ContainerSnapshot web = MadeUp::container(u"shop"_s, u"web"_s, row.path());
    web.ports = u"0.0.0.0:80->80/tcp, :::80->80/tcp, 0.0.0.0:443->443/tcp"_s;
    web.isPausedObserved = true;
    ContainerSnapshot database = MadeUp::container(u"shop"_s, u"db"_s, row.path());
    database.state = u"exited"_s;
    database.residentMemoryBytes = 200 * megabyte;
    const ContainerSnapshot lone{.name = u"redis"_s, .ports = u"0.0.0.0:6379->6379/tcp"_s, .state = u"running"_s};
    ProcessListener server = MadeUp::server(7, 3000, Sandbox::home() + u"/other"_s, 12);
    server.agentChat = u"Claude"_s;
    server.state = u"T"_s;
    server.nice = 10;
    ProcessListener chat = MadeUp::agentChat(8, row.path() + u"/src"_s);
    chat.parentApp = u"Zed"_s;
    row.runtime = {.containers = {web, lone, database}, .listeners = {chat, server}};

    EXPECT_THAT(
        treeTexts(row),
        ElementsAre("├|docker|shop · 2 containers · stopped|300 MB", "│ ├|db|exited|200 MB",
                    "│ └|web|:80 :443 · paused|100 MB", "├|docker|redis · :6379|0 MB",
                    "├|node|pid 7 · launched by Claude chat · in ~/other · :3000 · paused · nice 10|12% · 100 MB",
                    "└|claude|pid 8 · via Zed|1.0% · 100 MB"));

    row.runtime = {.containers = {database}};
    EXPECT_THAT(treeTexts(row), ElementsAre("└|docker|shop · 1 container · stopped|200 MB", "  └|db|exited|200 MB"));
}

TEST(StrayListeners, AreThoseThatNeitherTheSystemNorAnApplicationOwns)
{
    const std::pair<ProcessListener, bool> cases[]{
        {{.executablePath = u""_s}, true},
        {{.executablePath = u"/usr/bin/node"_s}, true},
        {{.executablePath = u"/Library/Frameworks/Foo.framework/Resources/Foo.app/Contents/MacOS/Foo"_s}, true},
        {{.executablePath = u"/usr/sbin/cupsd"_s}, false},
        {{.executablePath = u"/Applications/Foo.app/Contents/MacOS/foo"_s}, false},
        {{.executablePath = u"/usr/local/bin/ollama"_s, .owningApp = u"ollama"_s}, false},
    };
    for (const auto &[listener, isStray] : cases)
        EXPECT_EQ(UnownedListeners::split({listener}).strays.size(), isStray ? 1 : 0) << listener.executablePath;

    ProcessListener app{.pid = 812, .command = u"foo"_s, .port = 5000, .parentApp = u"Zed"_s, .owningApp = u"Foo"_s};
    EXPECT_EQ(backgroundListenerLine(app), ":5000  Foo · foo · pid 812 · Zed");
    app.parentApp = u"Foo"_s;
    EXPECT_EQ(backgroundListenerLine(app), ":5000  Foo · foo · pid 812");
}

TEST(StrayListeners, ShowAFolderThatIsNotValidUtf8WithItsBytesWrittenOut)
{
    // Shown repaired, it would read as the folder "caf\uFFFD", which may exist too.
    const QString folder = decodedPath("/srv/caf\xff");

    EXPECT_EQ(strayPlace({.workingDirectory = folder}), u"cwd /srv/caf\\xFF"_s);
    EXPECT_EQ(leftoverGroups({.orphans = {{.pid = 40, .workingDirectory = folder}}}, {})[1].lines.first().detail,
              u"/srv/caf\\xFF · pid 40"_s);
}

TEST(LeftoverGroups, DescribeEachLeftoverAndCountOnlyWhatCanBeEnded)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const BootedSimulator idle{.runtime = u"iOS 17.0"_s,
                               .lastUsedAt = now.addDuration(-3h),
                               .memoryBytes = 300 * megabyte,
                               .processCount = 9,
                               .apps = {u"A"_s, u"B"_s, u"C"_s, u"D"_s}};
    BootedSimulator used = idle;
    used.apps.clear();
    used.inUse = u"used 5 min ago"_s;
    const IdleChat chat{.workingDirectory = Sandbox::home() + u"/shop"_s,
                        .idleSince = now.addDuration(-2h),
                        .chatBytes = 100 * megabyte,
                        .childBytes = 50 * megabyte,
                        .childCount = 2,
                        .childSummary = u"2 servers"_s};
    const auto [simulators, orphans, chats] = leftoverGroups(
        {.orphans = {{.pid = 40, .startedAt = now}}, .idleChats = {chat}, .simulators = {idle, used}}, now);

    EXPECT_EQ(simulators.title(), "Simulators left booted · 300 MB");
    EXPECT_THAT(mapped(simulators.lines, &LeftoverLine::detail),
                ElementsAre("iOS 17.0 · running A, B, C · last used 3h ago · 9 processes", "iOS 17.0 · 9 processes"));
    EXPECT_EQ(orphans.lines.first().detail, "started 1m ago · pid 40");
    EXPECT_EQ(chats.title(), "Chats idle for an hour or more · 150 MB");
    EXPECT_EQ(chats.lines.first().detail, "~/shop · idle 2h · keeps 2 servers alive");
}
